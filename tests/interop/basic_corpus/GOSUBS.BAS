10 ' GOSUB and RETURN, nested three deep, drawing a row of houses; then a RETURN with no GOSUB on purpose
20 ' end: RETURN without GOSUB in 200
30 SCREEN 7
40 FOR H = 0 TO 4: X = 10 + H * 60: GOSUB 100: NEXT H
50 PRINT "done"
60 GOTO 200
100 LINE (X, 120)-(X + 40, 160), H + 9, BF: GOSUB 130: RETURN
130 LINE (X, 120)-(X + 20, 95), 12: LINE (X + 20, 95)-(X + 40, 120), 12: GOSUB 160: RETURN
160 LINE (X + 15, 140)-(X + 25, 160), 6, BF: RETURN
200 RETURN
