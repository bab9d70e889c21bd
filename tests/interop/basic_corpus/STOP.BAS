10 ' STOP in the middle of a drawing: BASIC says Break and the line
20 ' end: Break in 50
30 SCREEN 7: LINE (0, 0)-(100, 100), 13
40 PRINT "drawn"
50 STOP
60 LINE (0, 100)-(100, 0), 13
