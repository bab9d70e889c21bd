10 A$ = "x"
20 A$ = A$ + A$: GOTO 20
