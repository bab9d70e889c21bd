10 ' SHELL is refused here: a program cannot run anything
20 ' refused: Illegal function call in 40
30 PRINT "shelling"
40 SHELL "dir"
50 END
