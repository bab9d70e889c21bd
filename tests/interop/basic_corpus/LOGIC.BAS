10 ' DEFINT and BASIC's operators: precedence, integer division, MOD, AND OR NOT XOR, comparisons giving -1 and 0
20 ' end: Ok
30 DEFINT A-Z
40 A = 7: B = 3
50 PRINT A / B; A \ B; A MOD B; A ^ 2; -A ^ 2; 2 + 3 * 4 - 6 / 2
60 PRINT A AND B; A OR B; NOT A; A XOR B; (A > B); (A = B); A <> B; A <= 7
70 PRINT 1 + 2 = 3 AND 4 > 3; NOT 0 = -1; 5 > 3 > 2
80 C! = 2.5: D# = 1 / 3#: PRINT C!; D#; A + C!
90 E = 2.5: F = 3.5: G = -2.5: PRINT E; F; G
100 PRINT 10 - 2 - 3; 2 ^ 3 ^ 2; 100 \ 7 \ 2; 17 MOD 5 * 2
110 END
