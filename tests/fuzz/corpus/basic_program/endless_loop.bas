10 X = X + 1: GOTO 10
