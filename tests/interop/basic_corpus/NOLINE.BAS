10 ' GOTO a line that is not there on purpose
20 ' end: Undefined line number in 40
30 PRINT "jump"
40 GOTO 999
