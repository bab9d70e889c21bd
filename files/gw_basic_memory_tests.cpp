/*
 * Checks the footprint counter against figures measured in PC-BASIC sessions. The table-driven
 * tests pass program lines through counted(), one addLine call a line, and compare the byte counts
 * with what the interpreter reported. A generated program, verified by length and hash before its
 * figure is used, covers a long listing. Other tests fix where the counter goes further than LOAD
 * or RUN does: names only read, lines after a load stop and text after a Ctrl+Z are counted too.
 * The rest cover the edge of memory, the highest line number and the refresh of the cached figure.
 */
#include "files/gw_basic_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessaro {
namespace {

// One line that LOAD accepts, measured alone. "10 PRINT FRE(0)" takes 12: 5 fixed bytes, PRINT 1,
// the blank 1, FRE 2, and one each for the bracket, the constant 0 and the closing bracket.
struct StoredLine {
    std::string line;
    long bytes;  // its share of the program: link, number, tokens and the zero byte before it
};

// A line LOAD refuses, with the error number it gives. The test puts each between "5 END" and "20
// END", so a case must not use the number 5 or 20.
struct RefusedLine {
    std::string line;
    int errorNumber;
};

// Unlike StoredLine, bytes here is the size of the whole program, the 3 bytes of an empty one
// included.
struct ProgramSize {
    std::vector<std::string> lines;
    long bytes;
};

// A program with the state of memory after its run: free bytes, program bytes and both kinds of
// variable bytes add up to kGwBasicMemory, 60303.
struct ProgramRun {
    std::vector<std::string> lines;
    long freeAfterRun;  // FRE(0)
    long scalarBytes, arrayBytes;
};

// The figures below are PC-BASIC's own: tests/interop/gw_basic_memory_corpus.py
// wrote each case to a file, LOADed it (and RUN it) in a PC-BASIC session and
// printed these tables from what FRE(0), PEEK and the screen then said. Run
// it again to extend them.

const StoredLine kStoredLines[] = {
    {"10 Rem The Tessaro Version 2.0", 30},
    {"20 defint a-z:screen  7", 15},
    {"30 dim image0( 332)", 19},
    {"40 for i = 0 to  332:read image0(i):next", 33},
    {"50 put(0, 0),image0", 20},
    {"60 Rem Image size :  25 x  25", 29},
    {"70 data 27,27,0,-1,-32768,255,256,32767,-32767,12,7,0,0,0,0,1,2,3", 64},
    {"80 dim mask0( 332)", 18},
    {"90 put(0, 100),mask1,and", 22},
    {"100 put(0, 100),image1,or", 23},
    {"110 Rem mask0 : all ones where image0 has colour 0", 49},
    {std::string("120 dim back( 332)") + std::string(14, ' ') + "' the background under a frame", 63},
    {"130 cls", 6},
    {"140 for i = 0 to 9:line(0, i * 20)-(319, i * 20 + 19), i + 1, bf:next   ' bands of colour", 83},
    {"150 for i = 0 to 19:line(i * 16, 0)-(i * 16 + 3, 199), 15 - i mod 5, bf:next   ' bars across them", 88},
    {"160 y = 86:f = 0", 17},
    {"170 for x = 0 to 293 step 4", 22},
    {"180 get(x, y)-(x + 26, y + 26),back   ' keep what the frame covers", 68},
    {"190 if f = 0 then put(x, y),mask0,and:put(x, y),image0,or", 49},
    {"200 t! = timer:while timer >= t! and timer - t! < .04:wend   ' a pause", 58},
    {"210 put(x, y),back,pset   ' the background back", 46},
    {"220 f = (f + 1) mod 3   ' the next frame", 41},
    {"230 next", 6},
    {"10 PRINT FRE(0)", 12},
    {"10 print chr$(65);left$(\"ab\",1);mid$(a$,2,1);instr(a$,\"b\");string$(3,42);inkey$", 55},
    {"10 Lprint Using \"##\";Val(\"1\"):Width 80:Locate 1,1:Color 7,0:Beep:Sound 440,1", 48},
    {"10 A=1+2-3*4/5\\6^7:B=A>1:C=A<1:D=A=1:E=NOT A AND B OR C XOR D EQV E IMP F MOD 2", 68},
    {"10 CIRCLE (160,100),50:PAINT (1,1),2:DRAW \"U10\":PLAY \"C\":VIEW:WINDOW:PALETTE 1,2", 58},
    {"10 X=CVI(A$)+CVS(B$)+CVD(C$):M$=MKI$(1)+MKS$(1)+MKD$(1):E=EXTERR(0)", 56},
    {"10 OPEN \"F\" FOR OUTPUT AS #1:PRINT #1,X:CLOSE #1:KILL \"F\":FILES:CHDIR \"A\"", 54},
    {"10 ON ERROR GOTO 100:ERROR 5:RESUME NEXT:ON TIMER(1) GOSUB 200:TIMER ON:KEY OFF", 45},
    {"10 WHILE X<10:X=X+1:WEND", 20},
    {"10 IF X THEN 20 ELSE 30", 21},
    {"10 IF X THEN PRINT 1 ELSE PRINT 2", 21},
    {"10 ? 1:?\"A\"", 13},
    {"10 PRINT 1 ' a remark after code", 32},
    {"10 ' a remark alone", 23},
    {"10 REM:PRINT 1 all of this is remark", 36},
    {"10 PRINT TAB(5);SPC(3);5", 16},
    {"10 PRINT TAB(5)10", 12},
    {"10 X=USR0(1):DEF USR0=0:DEF SEG=0:POKE 1,PEEK(2)", 37},
    {"10 DEF FNA(X)=X*2:Y=FNA(3)+FN A(1)", 31},
    {"10 GO TO 100", 10},
    {"10 GO SUB 100", 10},
    {"10 GO   TO 100", 10},
    {"10 GO TOX", 11},
    {"10 GOTO10", 11},
    {"10 RESTORE 100:RUN 200:GOSUB 300:RETURN 400:RESUME 500", 34},
    {"10 ON X GOTO 100, 200,300", 23},
    {"10 LIST 10-20:DELETE 30-40:EDIT .:LLIST .", 32},
    {"10 IF ERL=100 THEN 20", 18},
    {"10 GOTO 65535", 13},
    {"10 GOTO 123456", 13},
    {"10 GOTO 1 0", 10},
    {"10 GOSUB .", 8},
    {"10 FORMAT=1:TOTAL=2:IFX=3:ORANGE=4:TOP=5", 42},
    {"10 A.B=1:A1B2=2:X$=\"S\":Y%=1:Z!=1:W#=1", 39},
    {"10 FNX=FNY(1)", 13},
    {"10 THIS.IS.A.VERY.LONG.VARIABLE.NAME.OF.MORE.THAN.FORTY.CHARACTERS=1", 70},
    {"10 PRINTX:ENDING=1", 20},
    {"10 A=0:B=9:C=10:D=255:E=256:F=32767:G=32768:H=65535", 50},
    {"10 A=1.5:B=.5:C=1E3:D=1.5E+3:E=1E-3:F=1D3:G=1#:H=1!:I=5%", 80},
    {"10 A=1234567:B=12345678:C=1.0000000:D=123456789:E=12345678!:F=0.000000001", 60},
    {"10 A=&H0:B=&HFF:C=&HFFFF:D=&h1a:E=&O17:F=&17:G=&:H=&H", 52},
    {"10 A=1 2 3:B=1  2", 20},
    {"10 IF A=1ELSE 20", 16},
    {"10 A=1EQV 2", 11},
    {"10 A=1E99:B=1D400", 24},
    {"10 OPTION BASE 1", 13},
    {"10 X 5", 8},
    {"10 A(1)=2:B=(3)+4", 19},
    {"10 A=-5:B=+5", 14},
    {"10 A=5 %", 9},
    {"10 PRINT \"caf\202 \260\261\262 \234\"", 19},
    {"10 PRINT \"unterminated", 20},
    {"10 REM \200\201\377 and \"quotes\"", 23},
    {"10 DATA 1,\"a:b\",c d,\351:PRINT 1", 24},
    {"10 DATA", 6},
    {"10 A$=\"x\":B$=\"\"", 17},
    {"   10 PRINT", 6},
    {"10   PRINT", 8},
    {"10\011PRINT", 7},
    {"10PRINT", 6},
    {"10 PRINT   ", 9},
    {"0 PRINT", 7},
    {"1 0 PRINT", 6},
    {"00010 PRINT", 6},
    {"65529 END", 6},
    {"65530 END", 12},
    {"10 PRINT 1 :  PRINT 2", 15},
    {"10 PRINT \001\177 1", 11},
    {"10 PRINT \341 1", 10},
    {"10 PRINT 1\000 PRINT 2", 8},
    {std::string("10 ") + std::string(252, 'X'), 257},
    {std::string("10 REM") + std::string(249, '\333'), 255},
};

// The third case is 256 characters long, one past the limit of 255. &H10000 and &O200000 are both
// 65536, one past what two bytes hold.
const RefusedLine kRefusedLines[] = {
    {"PRINT 5", 66},
    {"10", 8},
    {std::string("10 ") + std::string(253, 'X'), 23},
    {"10 A=&H10000", 6},
    {"10 A=&O200000", 6},
    {"10 A=&O1 2", 51},
};

const ProgramSize kProgramSizes[] = {
    {{"10 PRINT", "10 PRINT 123", "5 END"}, 18},
    {{"10 PRINT", "20 END", "10"}, 9},
    {{"30 C=3", "10 A=1", "20 B=2", "", "  ", "20 B=22"}, 28},
    {{"10 PRINT 1", "20 END \01530 X=1"}, 26},
    {{"10 PRINT 1\015\01220 PRINT 2"}, 19},
    {{"10 PRINT 1\015\012\01520 PRINT 2"}, 19},
    {{"10 PRINT 1\01220 PRINT 2", "30 END"}, 25},
    {{"10 PRINT 1\012\01520 PRINT 2\012"}, 19},
};

const ProgramRun kRuns[] = {
    {{"10 DEFDBL D:DEFSTR S-T:DEFINT I,J",
      "20 DIM A%(10,5), B#(3), C(2,2,2), S(4)",
      "30 I=1:I!=2.5:I#=3:J=4:D=5:S=\"TEXT\":T$=\"X\"",
      "40 DEF FNAREA(W,H)=W*H:Q=FNAREA(2,3)",
      "50 FOR K=1 TO 3:E(K)=K:NEXT K",
      "60 REM X1=1:Y1=2",
      "70 P$=\"Z1=1\":READ R:DATA 7,U1",
      "80 GOSUB 200:IF I THEN V=1 ELSE V=2",
      "90 WHILE V<3:V=V+1:WEND",
      "100 A.VERY.LONG.VARIABLE.NAME.OF.MORE.THAN.FORTY.LETTERS=1",
      "110 A.VERY.LONG.VARIABLE.NAME.OF.MORE.THAN.FORTY.LETTERS.TOO=2",
      "120 END",
      "200 G=1:GO TO 210",
      "210 RETURN"},
     59343,
     177,
     382},
    {{"20 X=1:DIM A(5)", "10 DEFINT A-Z", "30 END"}, 60242, 6, 21},
    {{"10 SCREEN 7:DIM P%(100):LINE (0,0)-(10,10),1,BF:LINE (0,0)-(5,5),2,B",
      "20 GET (0,0)-(10,10),P%:PUT (20,20),P%,PSET",
      "30 OPEN \"O\",#1,\"X.TXT\":CLOSE #1:OPEN \"X.TXT\" FOR OUTPUT AS #1:CLOSE #1",
      "40 OPEN \"R\",#1,\"R.DAT\",16:FIELD #1, 8 AS A$, 8 AS B$:CLOSE #1",
      "50 DEF SEG=0:DEF SEG:COMMON Z",
      "60 END"},
     59841,
     14,
     211},
    {{"10 DIM A(10):A(1)=1", "20 ERASE A:DIM A(20)", "30 X=1:IF X THEN DIM B(5) ELSE DIM B(5)", "40 END"},
     60094,
     8,
     126},
    {{"10 OPTION BASE 1", "20 DIM A%(10,5):B(3)=1", "30 X=1", "40 Y=2", "30 X=11", "40", "50 END"}, 60082, 8, 160},
};

// The figures are those of the run, in which only X exists: 60303 less 13 program bytes and 8 for
// X leaves 60282. The counter is expected to differ from them.
const ProgramRun kReadOnlyName = {{"10 X=Y+1"}, 60282, 8, 0};

// LOAD reads no further than the Ctrl+Z.
const ProgramSize kCtrlZ = {{"10 PRINT 1\032REST", "20 END"}, 11};

// The longest remark with which the DIM is still made, then one byte more.
const ProgramRun kLastThatRuns = {{std::string("10 DIM A%(30130):REM ") + std::string(11, 'x')}, 1, 0, 60271};
// With eleven x's the program takes 31 bytes and the array 9 + 30131 * 2 = 60271, 60302 in all;
// the twelfth brings the total to exactly 60303.
const std::string kFirstOutOfMemory = std::string("10 DIM A%(30130):REM ") + std::string(12, 'x');

// The editor-form program: 127 lines.
constexpr long kEditorProgramFree = 49760;
// In characters, with two for the CR LF after each line.
constexpr size_t kEditorProgramLength = 8352;
// Changing a single blank in editorProgram() changes this value, and kEditorProgramFree then no
// longer belongs to the text; the three constants must be renewed together.
constexpr std::uint32_t kEditorProgramHash = 0x1a6b4766;

// Gives each string its own addLine call, so the fileLine of a load stop is the string's position
// counted from 1. Tests that look at loadStop() keep the returned counter in a variable, because
// loadStop() gives a reference into it; footprint() returns a copy and may be called on the
// temporary.
GwBasicFootprintCounter counted(const std::vector<std::string>& lines) {
    GwBasicFootprintCounter counter;
    for (const std::string& line : lines) counter.addLine(line);
    return counter;
}

// As tests/interop/gw_basic_memory_corpus.py builds it (data_values,
// data_lines, editor_program); its hash is checked before its figure.
std::vector<long> dataValues(long seed) {
    // Two leading values and 331 generated ones make 333, one for each element from 0 to 332 that
    // the program's READ loops fill.
    std::vector<long> values{27, 27};
    // The remainder lies in 0 to 65535, so the shifted value stays in the range of a 16-bit
    // integer, -32768 to 32767. With seed 0 the first is 12345 - 32768 = -20423; with seed 1 it is
    // 22318 - 32768 = -10450.
    for (long k = 0; k < 331; ++k) values.push_back((k * 40503 + seed * 9973 + 12345) % 65536 - 32768);
    return values;
}

// Packs the values into DATA statements without line numbers. A statement is closed once its text,
// trailing comma included, passes 65 characters, so where the lines break depends on the width of
// the values; the hash covers these breaks too.
void addDataLines(std::vector<std::string>& lines, const std::vector<long>& values) {
    std::string line = "data ";
    for (const long v : values) {
        line += std::to_string(v) + ",";
        if (line.size() > 65) {
            // Drops the comma after the last value.
            lines.push_back(line.substr(0, line.size() - 1));
            line = "data ";
        }
    }
    // More than the 5 characters of "data " means values are still waiting; without the test,
    // values that end just at a break would leave an empty DATA statement behind.
    if (line.size() > 5) lines.push_back(line.substr(0, line.size() - 1));
}

// Collects the statements first and numbers them last, so statements can be moved without
// renumbering by hand. No statement here refers to a line number, which is what makes that
// possible.
std::vector<std::string> editorProgram() {
    std::vector<std::string> lines{"Rem The Tessaro Version 2.0",
                                   "defint a-z:screen  7",
                                   "dim image0( 332)",
                                   "for i = 0 to  332:read image0(i):next",
                                   "put(0, 0),image0",
                                   "Rem Image size :  25 x  25"};
    // READ takes DATA in program order, so the three blocks must follow the order of the loops:
    // seed 0 fills image0, seed 1 image1 and seed 2 mask1.
    addDataLines(lines, dataValues(0));
    lines.insert(lines.end(),
                 {"dim image1( 332)",
                  "dim mask1( 332)",
                  "for i = 0 to  332:read image1(i):next",
                  "for i = 0 to  332:read mask1(i):next",
                  "put(0, 100),mask1,and",
                  "put(0, 100),image1,or",
                  "Rem Image size :  25 x  25"});
    addDataLines(lines, dataValues(1));
    lines.push_back("Rem mask1 : all ones where image1 has colour 0");
    addDataLines(lines, dataValues(2));
    lines.insert(lines.end(),
                 {"Rem Play loop: the frames move across a background, then the program ends.",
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
                  "next"});
    // Numbers run 10, 20, 30 and so on; the 127th line becomes 1270.
    for (size_t k = 0; k < lines.size(); ++k) lines[k] = std::to_string(10 * (k + 1)) + " " + lines[k];
    return lines;
}

// The 3 added to each case is what an empty program takes. That no load stop is reported matters
// as much as the size, since a refused line is counted as well.
TEST(GwBasicMemory, EachLineTakesWhatPcBasicStores) {
    for (const StoredLine& c : kStoredLines) {
        SCOPED_TRACE(c.line);
        const GwBasicFootprintCounter counter = counted({c.line});
        EXPECT_EQ(counter.footprint().programBytes, 3 + c.bytes);
        EXPECT_FALSE(counter.loadStop());
    }
}

// The cases pass several lines to one counter, so they exercise what a single line cannot: the
// subtraction of a replaced or deleted line and the splitting at CR and LF.
TEST(GwBasicMemory, ProgramOfManyLinesTakesWhatPcBasicStores) {
    for (const ProgramSize& c : kProgramSizes) {
        SCOPED_TRACE(c.lines.front());
        const GwBasicFootprintCounter counter = counted(c.lines);
        EXPECT_EQ(counter.footprint().programBytes, c.bytes);
        EXPECT_FALSE(counter.loadStop());
    }
}

// The variable bytes are compared apart from the total, so that too much in one part cannot hide
// too little in the other.
TEST(GwBasicMemory, RunLeavesWhatFreSays) {
    for (const ProgramRun& c : kRuns) {
        SCOPED_TRACE(c.lines.front());
        const GwBasicFootprint footprint = counted(c.lines).footprint();
        EXPECT_EQ(kGwBasicMemory - footprint.total(), c.freeAfterRun);
        EXPECT_EQ(footprint.scalarBytes, c.scalarBytes);
        EXPECT_EQ(footprint.arrayBytes, c.arrayBytes);
        EXPECT_TRUE(footprint.fits());
    }
}

TEST(GwBasicMemory, EditorProgramLeavesWhatFreSays) {
    const std::vector<std::string> program = editorProgram();
    std::string text;
    // The CR LF belongs only to the hashed text; the counter gets the lines without it.
    for (const std::string& line : program) text += line + "\r\n";
    // This is 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2
    // to the 32nd. The cast to unsigned char keeps a negative char from changing the upper bits.
    std::uint32_t hash = 0x811c9dc5;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193;
    // ASSERT ends the test here, as a footprint compared for a different text would tell nothing.
    ASSERT_EQ(text.size(), kEditorProgramLength);
    ASSERT_EQ(hash, kEditorProgramHash) << "the program differs from the one PC-BASIC ran";

    const GwBasicFootprintCounter counter = counted(program);
    const GwBasicFootprint footprint = counter.footprint();
    EXPECT_EQ(kGwBasicMemory - footprint.total(), kEditorProgramFree);
    // IMAGE0%, IMAGE1%, MASK1% and BACK% of 333 integers; I%, Y%, F%, X% and T!.
    EXPECT_EQ(footprint.arrayBytes, 679 + 679 + 678 + 677);
    // The program's "defint a-z" gives four names a 4-byte record and a 2-byte value each; T!
    // keeps its own type and takes 4 + 4.
    EXPECT_EQ(footprint.scalarBytes, 4 * 6 + 8);
    EXPECT_TRUE(footprint.fits());
    // The highest number is that of the last line, 10 * 127 = 1270.
    EXPECT_EQ(counter.highestLineNumber(), 10 * static_cast<long>(program.size()));
    EXPECT_FALSE(counter.loadStop());
}

// PC-BASIC makes a variable only when it is given a value; the counter
// counts a name only read as well, so its figure is never short of the run's.
TEST(GwBasicMemory, NameOnlyReadCountsThoughPcBasicMakesNone) {
    const GwBasicFootprint footprint = counted(kReadOnlyName.lines).footprint();
    EXPECT_EQ(footprint.scalarBytes, kReadOnlyName.scalarBytes + 8);  // Y!: a record of 4, a value of 4
    // The 8 bytes counted for Y! lower the free figure from 60282 to 60274: the counter errs
    // towards less memory, never more.
    EXPECT_EQ(kGwBasicMemory - footprint.total(), kReadOnlyName.freeAfterRun - 8);
}

// Pins fits() from both sides of its limit, where one byte decides.
TEST(GwBasicMemory, FitsWhileOneByteIsLeft) {
    const GwBasicFootprint last = counted(kLastThatRuns.lines).footprint();
    EXPECT_EQ(kGwBasicMemory - last.total(), kLastThatRuns.freeAfterRun);
    EXPECT_EQ(last.arrayBytes, kLastThatRuns.arrayBytes);
    EXPECT_TRUE(last.fits());

    const GwBasicFootprint full = counted({kFirstOutOfMemory}).footprint();
    // Equality matters here: the total meets the memory exactly, so the next check shows that
    // nothing left does not count as fitting.
    EXPECT_EQ(full.total(), kGwBasicMemory);
    EXPECT_FALSE(full.fits());
    // Far past the memory, with a bound of 32767 in five dimensions.
    EXPECT_FALSE(counted({"10 DIM A#(32767,32767,32767,32767,32767)"}).footprint().fits());
}

// Checks position, error number and message together for each kind of refusal, and that the stop
// does not end the counting.
TEST(GwBasicMemory, LoadStopsAtTheLinePcBasicRefuses) {
    // Keyed by error number; at() throws for a number missing here, so a new kind of refused line
    // needs its message added.
    const std::map<int, std::string> messages{{6, "Overflow"},
                                              {8, "Undefined line number"},
                                              {23, "Line buffer overflow"},
                                              {51, "Internal error"},
                                              {66, "Direct statement in file"}};
    for (const RefusedLine& c : kRefusedLines) {
        SCOPED_TRACE(c.line);
        // The refused line is the second addLine call, hence fileLine 2 below. With 5 and 20 as
        // its neighbours, a lone "10" finds no line to delete.
        const GwBasicFootprintCounter counter = counted({"5 END", c.line, "20 END"});
        // ASSERT guards the dereference below, since reading an empty optional is undefined.
        ASSERT_TRUE(counter.loadStop());
        EXPECT_EQ(*counter.loadStop(), (GwBasicLoadStop{2, c.errorNumber, messages.at(c.errorNumber)}));
        // The lines around it count all the same.
        EXPECT_GE(counter.footprint().programBytes, 3 + 6 + 6);
        // "20 END" was still read after the stop, or the highest number would be lower.
        EXPECT_EQ(counter.highestLineNumber(), 20);
    }
    // Only the first refusal is told.
    const GwBasicFootprintCounter twice = counted({"10 PRINT", "PRINT 1", "20 A=&H10000"});
    EXPECT_EQ(twice.loadStop()->fileLine, 2);
    EXPECT_EQ(twice.loadStop()->errorNumber, 66);
}

TEST(GwBasicMemory, LinesPastTheLoadStopAreCounted) {
    // A line without a number is nothing; the long line and the big constant count as they would once mended.
    const GwBasicFootprintCounter counter =
        counted({"PRINT 5", "10 A=&H10000", "20 " + std::string(253, 'X'), "30 END"});
    // The unnumbered line adds nothing. A=&H10000 takes 5 token bytes: A, the = and three for the
    // hex constant, whose size does not depend on its value.
    EXPECT_EQ(counter.footprint().programBytes, 3 + (5 + 5) + (5 + 253) + (5 + 1));
    EXPECT_EQ(counter.loadStop()->fileLine, 1);
}

// A Ctrl+Z is a stop without an error, told by errorNumber 0, so a caller must test the optional
// and not the number.
TEST(GwBasicMemory, CtrlZEndsWhatLoadReads) {
    const GwBasicFootprintCounter counter = counted(kCtrlZ.lines);
    ASSERT_TRUE(counter.loadStop());
    EXPECT_EQ(counter.loadStop()->fileLine, 1);
    EXPECT_EQ(counter.loadStop()->errorNumber, 0);
    // LOAD takes less than the text holds; the counter counts the text.
    EXPECT_GT(counter.footprint().programBytes, kCtrlZ.bytes);
}

// Covers the start value, lines out of order, a deletion and a number cut short.
TEST(GwBasicMemory, HighestLineNumberSeen) {
    GwBasicFootprintCounter counter;
    EXPECT_EQ(counter.highestLineNumber(), -1);
    counter.addLine("Rem no number");
    counter.addLine("");
    EXPECT_EQ(counter.highestLineNumber(), -1);
    counter.addLine("30 END");
    counter.addLine("10 PRINT");
    // The later, smaller 10 leaves 30 in place.
    EXPECT_EQ(counter.highestLineNumber(), 30);
    counter.addLine("40 PRINT");
    counter.addLine("40");
    EXPECT_EQ(counter.highestLineNumber(), 40);
    // Past 65529 a number is read to its fourth digit, as PC-BASIC reads it.
    counter.addLine("65535 END");
    EXPECT_EQ(counter.highestLineNumber(), 6553);
}

// The counter keeps its computed footprint, so this asks for it between additions; a figure not
// dropped by addLine would show up as an unchanged result.
TEST(GwBasicMemory, FootprintFollowsLinesAddedAfterIt) {
    GwBasicFootprintCounter counter;
    // An empty program is not zero bytes.
    EXPECT_EQ(counter.footprint().total(), 3);
    counter.addLine("10 DEFINT A-Z");
    const GwBasicFootprint before = counter.footprint();
    counter.addLine("20 DIM A(10):X=1");
    const GwBasicFootprint after = counter.footprint();
    EXPECT_GT(after.programBytes, before.programBytes);
    EXPECT_EQ(after.arrayBytes, 9 + 11 * 2);
    EXPECT_EQ(after.scalarBytes, 4 + 2);
    counter.addLine("20 X=1");
    EXPECT_EQ(counter.footprint().arrayBytes, 0);
}

}  // namespace
}  // namespace tessaro
