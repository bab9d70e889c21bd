10 ' Integer overflow on purpose: a sprite counter that passes 32767
20 ' end: Overflow in 50
30 DEFINT A-Z
40 N = 32760
50 FOR I = 1 TO 10: N = N + 1: PRINT N;: NEXT I
60 PRINT "not reached"
