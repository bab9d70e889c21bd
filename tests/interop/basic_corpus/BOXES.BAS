10 ' A background of LINE, LINE B and LINE BF in mode 8, corners given in either order
20 ' end: Ok
30 SCREEN 8
40 LINE (0, 0)-(639, 199), 1, BF
50 LINE (600, 190)-(20, 10), 14, B
60 FOR I = 0 TO 14: LINE (40 + I * 38, 30)-(70 + I * 38, 60), I + 1, BF: NEXT I
70 FOR I = 0 TO 199 STEP 7: LINE (0, I)-(639, 199 - I), I MOD 16: NEXT I
80 LINE (320, 100)-(320, 100), 15
90 LINE (100, 150)-(50, 120), 12
100 END
