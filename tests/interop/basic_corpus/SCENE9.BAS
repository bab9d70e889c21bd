10 ' A mode 9 scene: sky and ground with LINE BF, a sun with CIRCLE and PAINT, trees, a house
20 ' end: Ok
30 SCREEN 9
40 LINE (0, 0)-(639, 249), 9, BF: LINE (0, 250)-(639, 349), 2, BF
50 CIRCLE (560, 60), 35, 14: PAINT (560, 60), 14, 14
60 FOR T = 0 TO 5: X = 40 + T * 70: LINE (X, 230)-(X + 8, 270), 6, BF: CIRCLE (X + 4, 215), 22, 10: PAINT (X + 4, 215), 10, 10: NEXT T
70 LINE (450, 200)-(600, 300), 12, BF: LINE (450, 200)-(525, 140), 4: LINE (525, 140)-(600, 200), 4: PAINT (525, 180), 4, 4
80 LINE (510, 250)-(540, 300), 0, BF
90 END
