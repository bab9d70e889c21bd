10 ' GOSUB, GOTO and a block of IFs in the numbered form; its QBasic-style twin with labels and block IF/ELSE
20 ' end: Ok
30 SCREEN 7
40 FOR I = 1 TO 5
50 GOSUB 100
60 NEXT I
70 GOTO 200
100 IF I MOD 2 = 0 THEN LINE (I * 40, 50)-(I * 40 + 30, 80), 12, BF: PRINT "box"; I: RETURN
110 IF I = 5 THEN CIRCLE (I * 40 + 15, 65), 15, 11: PRINT "ring"; I ELSE PSET (I * 40 + 15, 65), 14: PRINT "dot"; I
120 RETURN
200 PRINT "end"
210 END
