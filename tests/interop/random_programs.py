"""Random BASIC programs within the runner's dialect, numbered so that
PC-BASIC takes them, each one from a seed alone.

A program sets a screen (7, 8 or 9), draws and prints: assignments of
expressions of every type (integer, single, double, string) with BASIC's
operators and functions, PRINT with ; and ,, one-line IF/THEN/ELSE, FOR and
WHILE loops with bounds that end, GOSUBs to subroutines after END (a
subroutine calls only later ones, so that none recurses), READ of its DATA,
and the graphics statements with random arguments, off the screen and out of
range among them (LOCATE past the last row, a colour past the palette, a PUT
that does not fit). A program may end in an error: that is a result to
compare like any other.
"""

import random

NUMERIC = ["A", "B", "C", "N%", "K%", "X!", "D#"]
STRINGS = ["S$", "T$"]
SCREENS = {7: (320, 200), 8: (640, 200), 9: (640, 350)}
NUMERIC_FUNCTIONS = ["INT", "FIX", "ABS", "SGN", "SQR", "SIN", "COS"]


class Generator:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.screen = self.rng.choice(list(SCREENS))
        self.width, self.height = SCREENS[self.screen]
        self.loop_depth = 0
        self.loop_counter = 0

    def pick(self, *choices):
        return self.rng.choice(choices)

    def chance(self, p):
        return self.rng.random() < p

    def literal(self):
        kind = self.rng.randrange(6)
        if kind == 0:
            return str(self.rng.randrange(0, 10))
        if kind == 1:
            return str(self.rng.randrange(-400, 400))
        if kind == 2:
            return str(self.rng.choice([32767, -32768, 32766, 255, 1000, 65535, 99999]))
        if kind == 3:
            return f"{self.rng.uniform(-100, 100):.{self.rng.randrange(1, 5)}f}".replace("0.", ".")
        if kind == 4:
            return f"{self.rng.randrange(1, 99)}E{self.rng.randrange(-8, 9)}"
        return f"{self.rng.randrange(1, 999)}.{self.rng.randrange(10)}#"

    def number(self, depth=0):
        if depth > 3 or self.chance(0.3):
            return self.pick(self.literal, lambda: self.pick(*NUMERIC))()
        kind = self.rng.randrange(10)
        if kind < 3:
            op = self.pick("+", "-", "*", "/", "+", "-", "*")
            return f"{self.number(depth + 1)} {op} {self.number(depth + 1)}"
        if kind == 3:
            op = self.pick("\\", "MOD")
            text = f"{self.dividend(op, depth + 1)} {op} {self.whole(depth + 1)}"
            # In brackets, so that no operator before it makes its dividend negative again.
            return f"({text})" if op == "MOD" else text
        if kind == 4:
            return f"({self.number(depth + 1)}) ^ {self.rng.randrange(0, 4)}"
        if kind == 5:
            return f"{self.whole(depth + 1)} {self.pick('AND', 'OR', 'XOR')} {self.whole(depth + 1)}"
        if kind == 6:
            return f"({self.condition(depth + 1)})"
        if kind == 7:
            return f"{self.pick(*NUMERIC_FUNCTIONS)}({self.number(depth + 1)})"
        if kind == 8:
            return self.pick(f"LEN({self.string(depth + 1)})", f"ASC({self.string(depth + 1)})",
                             f"VAL({self.string(depth + 1)})", f"POINT({self.coordinate()}, {self.coordinate()})",
                             f"NOT {self.number(depth + 1)}", f"-{self.number(depth + 1)}", "RND")
        return f"({self.number(depth + 1)})"

    def dividend(self, op, depth):
        """The left operand of \\ or MOD. PC-BASIC's MOD of a negative
        dividend is wrong where the remainder is 0 or the divisor negative
        (-6 MOD 3 gives -3, -7 MOD -3 gives 2; BASIC gives 0 and -1): a pupil
        should not get that, so MOD is given no negative dividend."""
        whole = self.whole(depth)
        return f"ABS({whole})" if op == "MOD" else whole

    def whole(self, depth):
        """An operand of the integer operators, mostly within their range
        (past it they end the program with Overflow, a case enough of the
        others reach)."""
        if self.chance(0.05):
            return self.number(depth)
        return self.pick(str(self.rng.randrange(-400, 400)), "N%", "K%", f"({self.condition(depth)})",
                         f"LEN({self.string(depth)})")

    def string(self, depth=0):
        if depth > 3 or self.chance(0.35):
            return self.pick(*STRINGS) if self.chance(0.5) else '"' + "".join(
                self.rng.choice("ABCXYZ xyz019.-") for _ in range(self.rng.randrange(0, 8))) + '"'
        kind = self.rng.randrange(6)
        if kind == 0:
            return f"{self.string(depth + 1)} + {self.string(depth + 1)}"
        if kind == 1:
            return f"LEFT$({self.string(depth + 1)}, {self.small()})"
        if kind == 2:
            return f"RIGHT$({self.string(depth + 1)}, {self.small()})"
        if kind == 3:
            return f"MID$({self.string(depth + 1)}, {self.small(1)}" + (f", {self.small()})" if self.chance(.5) else ")")
        if kind == 4:
            return f"CHR$({self.rng.randrange(32, 127) if self.chance(.9) else self.number(depth + 1)})"
        return f"STR$({self.number(depth + 1)})"

    def small(self, low=0):
        return str(self.rng.randrange(low, 12)) if self.chance(.9) else self.number(3)

    def condition(self, depth=0):
        op = self.pick("=", "<>", "<", ">", "<=", ">=")
        if self.chance(0.25):
            return f"{self.string(depth + 1)} {op} {self.string(depth + 1)}"
        return f"{self.number(depth + 1)} {op} {self.number(depth + 1)}"

    def coordinate(self, extent=None):
        extent = extent or self.width
        if self.chance(0.1):
            return str(self.rng.randrange(-100, extent + 100))
        if self.chance(0.15):
            return f"ABS({self.pick(*NUMERIC)}) MOD {extent}"  # no negative dividend: see dividend()
        return str(self.rng.randrange(0, extent))

    def x(self):
        return self.coordinate(self.width)

    def y(self):
        return self.coordinate(self.height)

    def colour(self):
        return str(self.rng.randrange(0, 16) if self.chance(0.95) else self.rng.randrange(16, 300))

    def graphics(self):
        kind = self.rng.randrange(9)
        if kind == 0:
            return f"{self.pick('PSET', 'PRESET')} ({self.x()}, {self.y()})" + (f", {self.colour()}" if self.chance(.7) else "")
        if kind in (1, 2):
            box = self.pick("", ", B", ", BF", ", BF")
            return f"LINE ({self.x()}, {self.y()})-({self.x()}, {self.y()}), {self.colour()}{box}"
        if kind == 3:
            return f"CIRCLE ({self.x()}, {self.y()}), {self.rng.randrange(0, 120)}, {self.colour()}"
        if kind == 4:
            return f"PAINT ({self.x()}, {self.y()}), {self.colour()}, {self.colour()}"
        if kind == 5:
            return f"COLOR {self.rng.randrange(1, 16) if self.chance(.95) else self.rng.randrange(16, 40)}"
        if kind == 6:
            return f"LOCATE {self.rng.randrange(1, 26 if self.chance(.9) else 30)}, {self.rng.randrange(1, 40)}"
        if kind == 7:
            x, y = self.x(), self.y()
            return f"GET ({x}, {y})-({x} + {self.rng.randrange(0, 12)}, {y} + {self.rng.randrange(0, 12)}), G%"
        action = self.pick("", ", PSET", ", PRESET", ", XOR", ", AND", ", OR")
        return f"PUT ({self.x()}, {self.y()}), G%{action}"

    def assignment(self):
        if self.chance(0.25):
            return f"{self.pick(*STRINGS)} = {self.string()}"
        return f"{self.pick(*NUMERIC)} = {self.number()}"

    def printing(self):
        items = [self.pick(self.number, self.string)() for _ in range(self.rng.randrange(1, 4))]
        text = "PRINT " + "".join(item + self.pick("; ", ", ", "; ") for item in items[:-1]) + items[-1]
        return text + self.pick("", "", ";", ",")

    def simple(self):
        kind = self.rng.randrange(10)
        if kind < 3:
            return self.assignment()
        if kind < 5:
            return self.printing()
        if kind < 9:
            return self.graphics()
        return "READ " + self.pick("A", "N%", "S$")

    def statement(self, subroutines):
        kind = self.rng.randrange(12)
        if kind == 0:
            return f"IF {self.condition()} THEN {self.simple()}" + (f" ELSE {self.simple()}" if self.chance(.5) else "")
        if kind == 1 and subroutines:
            return f"GOSUB {self.pick(*subroutines)}"
        return self.simple()

    def loop(self, subroutines):
        """A FOR or WHILE loop round generated statements, as lines."""
        self.loop_counter += 1
        v = f"L{self.loop_counter}%"
        inner = [self.statement(subroutines) for _ in range(self.rng.randrange(1, 4))]
        if self.chance(0.6):
            start, stop = self.rng.randrange(-3, 4), self.rng.randrange(-3, 12)
            step = self.pick("", "", " STEP 2", " STEP -1", " STEP .5")
            return [f"FOR {v} = {start} TO {stop}{step}"] + inner + [f"NEXT {v}" if self.chance(.5) else "NEXT"]
        return [f"{v} = 0", f"WHILE {v} < {self.rng.randrange(0, 8)}"] + inner + [f"{v} = {v} + 1", "WEND"]

    def program(self):
        """The program's text, numbered in tens, CR LF line ends."""
        subroutine_count = self.rng.randrange(0, 3)
        lines = [f"SCREEN {self.screen}", "DIM G%(400)", 'S$ = "AB": T$ = "xyz"']
        if self.chance(0.2):
            lines.insert(0, "DEFINT A-C")
        if self.chance(0.3):
            lines.append(f"RANDOMIZE {self.rng.randrange(1, 100)}")
        main, subs = [], []
        # Subroutines are numbered from 10000 on; sub k calls only subs after it.
        starts = [10000 + 1000 * k for k in range(subroutine_count)]
        for _ in range(self.rng.randrange(3, 14)):
            if self.chance(0.2):
                main += self.loop(starts)
            else:
                main.append(self.statement(starts))
        lines += main + ["END"]
        numbered = [f"{10 * (i + 1)} {line}" for i, line in enumerate(lines)]
        data = [str(self.rng.randrange(-50, 50)) if self.chance(.8) else '"W' + str(i) + '"' for i in range(8)]
        numbered.append(f"9000 DATA {', '.join(data)}")
        for k, start in enumerate(starts):
            later = starts[k + 1:]
            body = [self.statement(later) for _ in range(self.rng.randrange(1, 5))] + ["RETURN"]
            numbered += [f"{start + 10 * i} {line}" for i, line in enumerate(body)]
        return "".join(line + "\r\n" for line in numbered)


def random_program(seed):
    return Generator(seed).program()
