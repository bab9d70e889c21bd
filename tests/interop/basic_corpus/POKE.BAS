10 ' POKE and OUT are refused here: a program cannot touch memory or ports
20 ' refused: Illegal function call in 40
30 SCREEN 7: CIRCLE (50, 50), 20, 3: PRINT "poking"
40 POKE 1000, 1
50 END
