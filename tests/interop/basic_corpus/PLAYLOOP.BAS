10 ' A play loop as pupils write it: a sprite steps across bands with GET/PUT of the background and a TIMER pause
20 ' end: Ok
30 SCREEN 7
40 FOR I = 0 TO 9: LINE (0, I * 20)-(319, I * 20 + 19), I + 1, BF: NEXT I
50 DIM SPR%(50), MSK%(50), BK%(50)
60 LINE (0, 0)-(9, 9), 0, BF: CIRCLE (4, 4), 4, 15: GET (0, 0)-(9, 9), SPR%
70 LINE (0, 0)-(9, 9), 15, BF: CIRCLE (4, 4), 4, 0: GET (0, 0)-(9, 9), MSK%
80 LINE (0, 0)-(9, 9), 1, BF
90 FOR X = 0 TO 300 STEP 4
100 GET (X, 95)-(X + 9, 104), BK%
110 PUT (X, 95), MSK%, AND: PUT (X, 95), SPR%, OR
120 T! = TIMER: WHILE TIMER - T! < .05: WEND
130 IF X < 300 THEN PUT (X, 95), BK%, PSET
140 NEXT X
150 END
