10 ' A word BASIC does not know on purpose: Syntax error and its line
20 ' end: Syntax error in 50
30 SCREEN 7: CIRCLE (100, 100), 30, 4
40 PRINT "before"
50 MOVE SPRITE 10
60 PRINT "not reached"
