10 ' NEXT without its FOR on purpose
20 ' end: NEXT without FOR in 50
30 FOR I = 1 TO 2: PRINT I: NEXT I
40 PRINT "next"
50 NEXT J
