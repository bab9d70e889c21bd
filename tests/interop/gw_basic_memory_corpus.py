#!/usr/bin/python3
"""Prints the figures files/gw_basic_memory_tests.cpp holds, as PC-BASIC gives them.

Every figure comes from PC-BASIC itself (Debian's python3-pcbasic, which
/usr/bin/python3 imports), not from a reading of its source: each case is
written to a program file with CR LF line ends, LOADed in a session, and,
where a run is asked for, RUN; the program's size is what FRE(0) says is
gone from the 60303 bytes an empty session has (with no variables made yet,
that is the program alone), the error is the message LOAD or RUN leaves on
the screen.

It prints, as C++ to paste into the test:
  - kStoredLines: a line and the bytes PC-BASIC stores for it (its share of
    the program: FRE(0) lost less the empty program's 3 bytes);
  - kRefusedLines: a line and the error number with which LOAD stops at it;
  - kProgramSizes: small programs (replaced, deleted, split lines) and their
    whole size;
  - kRuns: programs and FRE(0) after RUN, with every variable made, and
    the bytes of the simple variables and of the arrays, from the pointers
    to them GW-BASIC keeps (and PC-BASIC shows to PEEK) at DS:358, DS:35A
    and DS:35C;
  - kReadOnlyName: a program with a name that is only read;
  - kCtrlZ: a program whose first line holds a Ctrl+Z, and its size;
  - the edge: the last program of a series whose DIM is still made (with
    its FRE(0)) and the first that stops with Out of memory;
  - the editor-form program's FRE(0), text length and FNV-1a hash: the test
    builds that program itself, with the same builder as editor_program()
    below, and checks the hash before it compares the figure.

Add a case to a list below, run this script, and paste its output over the
tables in the test.

Usage: gw_basic_memory_corpus.py > table.txt
"""

import os
import re
import sys
import tempfile

try:
    import pcbasic
    from pcbasic.basic.base import error as basic_error
except ImportError:
    print("pcbasic is not importable: run with /usr/bin/python3 where python3-pcbasic is installed", file=sys.stderr)
    sys.exit(77)

EMPTY_FREE = 65020 - 4717
MESSAGES = {text: number for number, text in basic_error.BASICError.messages.items()}

# One line each, as bytes of code page 437: what PC-BASIC stores for it.
STORED_LINES = [
    # the editor's own lines
    b"10 Rem The Tessaro Version 2.0",
    b"20 defint a-z:screen  7",
    b"30 dim image0( 332)",
    b"40 for i = 0 to  332:read image0(i):next",
    b"50 put(0, 0),image0",
    b"60 Rem Image size :  25 x  25",
    b"70 data 27,27,0,-1,-32768,255,256,32767,-32767,12,7,0,0,0,0,1,2,3",
    b"80 dim mask0( 332)",
    b"90 put(0, 100),mask1,and",
    b"100 put(0, 100),image1,or",
    b"110 Rem mask0 : all ones where image0 has colour 0",
    b"120 dim back( 332)              ' the background under a frame",
    b"130 cls",
    b"140 for i = 0 to 9:line(0, i * 20)-(319, i * 20 + 19), i + 1, bf:next   ' bands of colour",
    b"150 for i = 0 to 19:line(i * 16, 0)-(i * 16 + 3, 199), 15 - i mod 5, bf:next   ' bars across them",
    b"160 y = 86:f = 0",
    b"170 for x = 0 to 293 step 4",
    b"180 get(x, y)-(x + 26, y + 26),back   ' keep what the frame covers",
    b"190 if f = 0 then put(x, y),mask0,and:put(x, y),image0,or",
    b"200 t! = timer:while timer >= t! and timer - t! < .04:wend   ' a pause",
    b"210 put(x, y),back,pset   ' the background back",
    b"220 f = (f + 1) mod 3   ' the next frame",
    b"230 next",
    # keywords of one and two bytes, in either case, and the operators
    b"10 PRINT FRE(0)",
    b"10 print chr$(65);left$(\"ab\",1);mid$(a$,2,1);instr(a$,\"b\");string$(3,42);inkey$",
    b"10 Lprint Using \"##\";Val(\"1\"):Width 80:Locate 1,1:Color 7,0:Beep:Sound 440,1",
    b"10 A=1+2-3*4/5\\6^7:B=A>1:C=A<1:D=A=1:E=NOT A AND B OR C XOR D EQV E IMP F MOD 2",
    b"10 CIRCLE (160,100),50:PAINT (1,1),2:DRAW \"U10\":PLAY \"C\":VIEW:WINDOW:PALETTE 1,2",
    b"10 X=CVI(A$)+CVS(B$)+CVD(C$):M$=MKI$(1)+MKS$(1)+MKD$(1):E=EXTERR(0)",
    b"10 OPEN \"F\" FOR OUTPUT AS #1:PRINT #1,X:CLOSE #1:KILL \"F\":FILES:CHDIR \"A\"",
    b"10 ON ERROR GOTO 100:ERROR 5:RESUME NEXT:ON TIMER(1) GOSUB 200:TIMER ON:KEY OFF",
    b"10 WHILE X<10:X=X+1:WEND",
    b"10 IF X THEN 20 ELSE 30",
    b"10 IF X THEN PRINT 1 ELSE PRINT 2",
    b"10 ? 1:?\"A\"",
    b"10 PRINT 1 ' a remark after code",
    b"10 ' a remark alone",
    b"10 REM:PRINT 1 all of this is remark",
    b"10 PRINT TAB(5);SPC(3);5",
    b"10 PRINT TAB(5)10",
    b"10 X=USR0(1):DEF USR0=0:DEF SEG=0:POKE 1,PEEK(2)",
    b"10 DEF FNA(X)=X*2:Y=FNA(3)+FN A(1)",
    b"10 GO TO 100",
    b"10 GO SUB 100",
    b"10 GO   TO 100",
    b"10 GO TOX",
    b"10 GOTO10",
    b"10 RESTORE 100:RUN 200:GOSUB 300:RETURN 400:RESUME 500",
    b"10 ON X GOTO 100, 200,300",
    b"10 LIST 10-20:DELETE 30-40:EDIT .:LLIST .",
    b"10 IF ERL=100 THEN 20",
    b"10 GOTO 65535",
    b"10 GOTO 123456",
    b"10 GOTO 1 0",
    b"10 GOSUB .",
    # names: a keyword at the start of a longer name, FN before a name
    b"10 FORMAT=1:TOTAL=2:IFX=3:ORANGE=4:TOP=5",
    b"10 A.B=1:A1B2=2:X$=\"S\":Y%=1:Z!=1:W#=1",
    b"10 FNX=FNY(1)",
    b"10 THIS.IS.A.VERY.LONG.VARIABLE.NAME.OF.MORE.THAN.FORTY.CHARACTERS=1",
    b"10 PRINTX:ENDING=1",
    # numbers in every class
    b"10 A=0:B=9:C=10:D=255:E=256:F=32767:G=32768:H=65535",
    b"10 A=1.5:B=.5:C=1E3:D=1.5E+3:E=1E-3:F=1D3:G=1#:H=1!:I=5%",
    b"10 A=1234567:B=12345678:C=1.0000000:D=123456789:E=12345678!:F=0.000000001",
    b"10 A=&H0:B=&HFF:C=&HFFFF:D=&h1a:E=&O17:F=&17:G=&:H=&H",
    b"10 A=1 2 3:B=1  2",
    b"10 IF A=1ELSE 20",
    b"10 A=1EQV 2",
    b"10 A=1E99:B=1D400",
    b"10 OPTION BASE 1",
    b"10 X 5",
    b"10 A(1)=2:B=(3)+4",
    b"10 A=-5:B=+5",
    b"10 A=5 %",
    # strings, remarks and DATA keep their text; bytes above 127 are one each
    b"10 PRINT \"caf\x82 \xb0\xb1\xb2 \x9c\"",
    b"10 PRINT \"unterminated",
    b"10 REM \x80\x81\xff and \"quotes\"",
    b"10 DATA 1,\"a:b\",c d,\xe9:PRINT 1",
    b"10 DATA",
    b"10 A$=\"x\":B$=\"\"",
    # blanks as PC-BASIC keeps or drops them
    b"   10 PRINT",
    b"10   PRINT",
    b"10\tPRINT",
    b"10PRINT",
    b"10 PRINT   ",
    b"0 PRINT",
    b"1 0 PRINT",
    b"00010 PRINT",
    b"65529 END",
    b"65530 END",
    b"10 PRINT 1 :  PRINT 2",
    # characters outside strings that are not BASIC's
    b"10 PRINT \x01\x7f 1",
    b"10 PRINT \xe1 1",
    b"10 PRINT 1\x00 PRINT 2",
    # the longest line LOAD takes
    b"10 " + b"X" * 252,
    b"10 REM" + b"\xdb" * 249,
]

# Lines LOAD stops at, with its error number (51: PC-BASIC fails with an
# error of its own Python code, shown here as GW-BASIC's internal error).
REFUSED_LINES = [
    b"PRINT 5",
    b"10",
    b"10 " + b"X" * 253,
    b"10 A=&H10000",
    b"10 A=&O200000",
    b"10 A=&O1 2",
]

# Programs of several lines: replaced, deleted and out-of-order lines.
PROGRAM_SIZES = [
    [b"10 PRINT", b"10 PRINT 123", b"5 END"],
    [b"10 PRINT", b"20 END", b"10"],
    [b"30 C=3", b"10 A=1", b"20 B=2", b"", b"  ", b"20 B=22"],
    [b"10 PRINT 1", b"20 END \r30 X=1"],
    [b"10 PRINT 1\r\n20 PRINT 2"],
    [b"10 PRINT 1\r\n\r20 PRINT 2"],
    # LOAD reads an LF as a CR: a line ends at either, once at a CR LF
    [b"10 PRINT 1\n20 PRINT 2", b"30 END"],
    [b"10 PRINT 1\n\r20 PRINT 2\n"],
]

# Programs run to their end, every variable given a value: FRE(0) after RUN.
RUNS = [
    # a pupil's program: types by DEF statements and sigils, several arrays
    # in a DIM, an array never dimensioned, a function, a name of more than
    # 40 characters, names in strings, remarks and DATA that are none
    [
        b"10 DEFDBL D:DEFSTR S-T:DEFINT I,J",
        b"20 DIM A%(10,5), B#(3), C(2,2,2), S(4)",
        b"30 I=1:I!=2.5:I#=3:J=4:D=5:S=\"TEXT\":T$=\"X\"",
        b"40 DEF FNAREA(W,H)=W*H:Q=FNAREA(2,3)",
        b"50 FOR K=1 TO 3:E(K)=K:NEXT K",
        b"60 REM X1=1:Y1=2",
        b"70 P$=\"Z1=1\":READ R:DATA 7,U1",
        b"80 GOSUB 200:IF I THEN V=1 ELSE V=2",
        b"90 WHILE V<3:V=V+1:WEND",
        b"100 A.VERY.LONG.VARIABLE.NAME.OF.MORE.THAN.FORTY.LETTERS=1",
        b"110 A.VERY.LONG.VARIABLE.NAME.OF.MORE.THAN.FORTY.LETTERS.TOO=2",
        b"120 END",
        b"200 G=1:GO TO 210",
        b"210 RETURN",
    ],
    # DEFINT stands before the lines in number order, not in the file
    [b"20 X=1:DIM A(5)", b"10 DEFINT A-Z", b"30 END"],
    # names that are syntax, not variables: B and BF of LINE, the arrays of
    # GET and PUT, the words of OPEN and FIELD, DEF SEG; COMMON makes none
    [
        b"10 SCREEN 7:DIM P%(100):LINE (0,0)-(10,10),1,BF:LINE (0,0)-(5,5),2,B",
        b"20 GET (0,0)-(10,10),P%:PUT (20,20),P%,PSET",
        b"30 OPEN \"O\",#1,\"X.TXT\":CLOSE #1:OPEN \"X.TXT\" FOR OUTPUT AS #1:CLOSE #1",
        b"40 OPEN \"R\",#1,\"R.DAT\",16:FIELD #1, 8 AS A$, 8 AS B$:CLOSE #1",
        b"50 DEF SEG=0:DEF SEG:COMMON Z",
        b"60 END",
    ],
    # an array dimensioned again after ERASE, and in both branches of an IF: counted once
    [b"10 DIM A(10):A(1)=1", b"20 ERASE A:DIM A(20)", b"30 X=1:IF X THEN DIM B(5) ELSE DIM B(5)", b"40 END"],
    # OPTION BASE 1 before its arrays; a line replaced and one deleted
    [
        b"10 OPTION BASE 1",
        b"20 DIM A%(10,5):B(3)=1",
        b"30 X=1",
        b"40 Y=2",
        b"30 X=11",
        b"40",
        b"50 END",
    ],
]

# A name only read: PC-BASIC makes no variable for it, the counter counts one.
READ_ONLY = [b"10 X=Y+1"]

# A Ctrl+Z ends the file for LOAD.
CTRL_Z = [b"10 PRINT 1\x1aREST", b"20 END"]


def data_values(seed):
    """333 elements for a block of 25 x 25 cells: the header of a 27 x 27
    picture, then numbers over the whole range of an integer."""
    return [27, 27] + [(k * 40503 + seed * 9973 + 12345) % 65536 - 32768 for k in range(331)]


def data_lines(values):
    """DATA lines as the editor writes them: ended once past 65 characters."""
    lines, line = [], "data "
    for v in values:
        line += "%d," % v
        if len(line) > 65:
            lines.append(line[:-1])
            line = "data "
    if len(line) > 5:
        lines.append(line[:-1])
    return lines


def editor_program():
    """A program of the editor's form: a header, a 25 x 25 block, a sprite
    block with its mask and a play loop, numbered 10, 20, ..."""
    lines = ["Rem The Tessaro Version 2.0", "defint a-z:screen  7",
             "dim image0( 332)", "for i = 0 to  332:read image0(i):next", "put(0, 0),image0",
             "Rem Image size :  25 x  25"]
    lines += data_lines(data_values(0))
    lines += ["dim image1( 332)", "dim mask1( 332)", "for i = 0 to  332:read image1(i):next",
              "for i = 0 to  332:read mask1(i):next", "put(0, 100),mask1,and", "put(0, 100),image1,or",
              "Rem Image size :  25 x  25"]
    lines += data_lines(data_values(1))
    lines += ["Rem mask1 : all ones where image1 has colour 0"]
    lines += data_lines(data_values(2))
    lines += ["Rem Play loop: the frames move across a background, then the program ends.",
              "Rem Delete the lines from here to the end to keep the arrays alone.",
              "dim back( 332)              ' the background under a frame",
              "cls",
              "for i = 0 to 9:line(0, i * 20)-(319, i * 20 + 19), i + 1, bf:next   ' bands of colour",
              "for i = 0 to 19:line(i * 16, 0)-(i * 16 + 3, 199), 15 - i mod 5, bf:next   ' bars across them",
              "y = 86:f = 0",
              "for x = 0 to 293 step 4",
              "get(x, y)-(x + 26, y + 26),back   ' keep what the frame covers",
              "if f = 0 then put(x, y),mask1,and:put(x, y),image1,or",
              "t! = timer:while timer >= t! and timer - t! < .04:wend   ' a pause",
              "put(x, y),back,pset   ' the background back",
              "f = (f + 1) mod 1   ' the next frame",
              "next"]
    return [("%d " % (10 * (k + 1)) + line).encode("ascii") for k, line in enumerate(lines)]


def fnv1a(data):
    h = 0x811C9DC5
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


class Basic:
    """One PC-BASIC session over a scratch folder."""

    def __init__(self, folder):
        self.folder = folder
        self.session = pcbasic.Session(output_streams=None, input_streams=None, video="vga", peek_values={},
                                       devices={b"Z": folder})
        self.session.start()

    def load(self, lines, run=False):
        """FRE(0) after LOAD (and RUN), and the error number on the screen, if any."""
        with open(os.path.join(self.folder, "CASE.BAS"), "wb") as f:
            f.write(b"".join(line + b"\r\n" for line in lines))
        # NEW first: LOAD's file name needs string space the last program may have used up.
        self.session.execute("NEW")
        self.session.execute("SCREEN 0:WIDTH 80:CLS")
        try:
            self.session.execute('LOAD "CASE.BAS"')
            if run:
                self.session.execute("RUN")
        except ValueError:
            return None, 51
        free = int(self.session.evaluate("FRE(0)"))
        for row in self.session.get_chars():
            text = b"".join(row).rstrip()
            if text.endswith(b"\xff"):
                message = re.sub(rb" in [0-9]+$", b"", text[:-1])
                return free, MESSAGES.get(message, -1)
        return free, None

    def variables(self):
        """The bytes of the simple variables and of the arrays: the distances
        between the pointers GW-BASIC keeps at DS:358, DS:35A and DS:35C."""
        def word(address):
            return int(self.session.evaluate("PEEK(&H%X)+256*PEEK(&H%X)" % (address, address + 1)))
        start, arrays, end = word(0x358), word(0x35A), word(0x35C)
        return arrays - start, end - arrays

    def run(self, lines):
        """A ProgramRun entry: FRE(0) after RUN, the simple variables' bytes and the arrays'."""
        free, err = self.load(lines, run=True)
        if err is not None:
            sys.exit("the program stopped with error %s: %r" % (err, lines))
        return "{{%s}, %d, %d, %d}" % (",\n     ".join(cpp_literal(line) for line in lines), free, *self.variables())


def cpp_literal(data):
    """A C++ expression for the bytes: literals, with long runs of one byte as std::string(n, c)."""
    pieces, text, k = [], "", 0
    while k < len(data):
        run = 1
        while k + run < len(data) and data[k + run] == data[k]:
            run += 1
        if run >= 10:
            if text:
                pieces.append('"%s"' % text)
                text = ""
            pieces.append("std::string(%d, '%s')" % (run, chr(data[k]) if 32 <= data[k] < 127 else "\\%03o" % data[k]))
            k += run
            continue
        b = data[k]
        text += ("\\" + chr(b)) if b in b'"\\' else chr(b) if 32 <= b < 127 else "\\%03o" % b
        k += 1
    if text or not pieces:
        pieces.append('"%s"' % text)
    if len(pieces) > 1 and pieces[0].startswith('"'):
        pieces[0] = "std::string(%s)" % pieces[0]
    return " + ".join(pieces)


def main():
    with tempfile.TemporaryDirectory() as folder:
        basic = Basic(folder)
        print("const StoredLine kStoredLines[] = {")
        for line in STORED_LINES:
            free, err = basic.load([line])
            if err is not None:
                sys.exit("LOAD refused a line meant to be stored (error %s): %r" % (err, line))
            print("    {%s, %d}," % (cpp_literal(line), EMPTY_FREE - free - 3))
        print("};\n\nconst RefusedLine kRefusedLines[] = {")
        for line in REFUSED_LINES:
            _, err = basic.load([line])
            if err is None:
                sys.exit("LOAD took a line meant to be refused: %r" % line)
            print("    {%s, %d}," % (cpp_literal(line), err))
        print("};\n\nconst ProgramSize kProgramSizes[] = {")
        for lines in PROGRAM_SIZES:
            free, err = basic.load(lines)
            if err is not None:
                sys.exit("LOAD stopped with error %s: %r" % (err, lines))
            print("    {{%s}, %d}," % (", ".join(cpp_literal(line) for line in lines), EMPTY_FREE - free))
        print("};\n\nconst ProgramRun kRuns[] = {")
        for lines in RUNS:
            print("    %s," % basic.run(lines))
        print("};\n")
        print("const ProgramRun kReadOnlyName = %s;\n" % basic.run(READ_ONLY))
        free, err = basic.load(CTRL_Z)
        print("// LOAD reads no further than the Ctrl+Z.")
        print("const ProgramSize kCtrlZ = {{%s}, %d};\n" % (", ".join(cpp_literal(line) for line in CTRL_Z),
                                                           EMPTY_FREE - free))
        # The edge of memory: one DIM and a remark one byte longer each time.
        last = None
        for pad in range(64):
            lines = [b"10 DIM A%(30130):REM " + b"x" * pad]
            free, err = basic.load(lines, run=True)
            if err is not None:
                if err != 7 or last is None:
                    sys.exit("the edge program stopped with error %s" % err)
                print("// The longest remark with which the DIM is still made, then one byte more.")
                print("const ProgramRun kLastThatRuns = %s;" % last)
                print("const std::string kFirstOutOfMemory = %s;\n" % cpp_literal(lines[0]))
                break
            last = basic.run(lines)
        program = editor_program()
        free, err = basic.load(program, run=True)
        if err is not None:
            sys.exit("the editor's program stopped with error %s" % err)
        text = b"".join(line + b"\r\n" for line in program)
        print("// The editor-form program: %d lines." % len(program))
        print("constexpr long kEditorProgramFree = %d;" % free)
        print("constexpr size_t kEditorProgramLength = %d;" % len(text))
        print("constexpr std::uint32_t kEditorProgramHash = 0x%08x;" % fnv1a(text))


if __name__ == "__main__":
    main()
