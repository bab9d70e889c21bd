10 ' KILL a file is refused here: a program cannot delete anything
20 ' refused: Illegal function call in 40
30 PRINT "killing"
40 KILL "SHIP.VGA"
50 END
