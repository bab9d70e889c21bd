' GOSUB, GOTO and a block of IFs in the numbered form; its QBasic-style twin with labels and block IF/ELSE
SCREEN 7
FOR i = 1 TO 5
    GOSUB shape
NEXT i
GOTO finish

shape:
IF i MOD 2 = 0 THEN
    LINE (i * 40, 50)-(i * 40 + 30, 80), 12, BF
    PRINT "box"; i
ELSEIF i = 5 THEN
    CIRCLE (i * 40 + 15, 65), 15, 11
    PRINT "ring"; i
ELSE
    PSET (i * 40 + 15, 65), 14
    PRINT "dot"; i
END IF
RETURN

finish:
PRINT "end"
END
