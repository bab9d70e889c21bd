' Loops in the numbered form with WHILE; its QBasic-style twin does the same with DO/LOOP WHILE and UNTIL
SCREEN 7
n = 0
DO WHILE n < 10
    LINE (n * 20, 0)-(n * 20 + 15, 50), n + 1, BF: n = n + 1
LOOP
n = 0: s = 0
DO
    s = s + n: n = n + 1
LOOP WHILE n <= 20
PRINT s
n = 5
DO
    n = n - 1: PSET (n * 30, 100), 14
LOOP UNTIL n = 0
PRINT n
END
