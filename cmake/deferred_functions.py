#!/usr/bin/env python3
"""The functions of the page's wasm that go to tessaro.deferred.wasm, for
binaryen's wasm-split (--split-funcs): those the start and a pupil's first keys
never run, so that the first load carries only the rest.

Usage: deferred_functions.py LINKED.wat NM OUT.txt SPEC...

LINKED.wat is binaryen's text of the linked editor with its names kept. Each
SPEC names an archive of the build and, after a colon, the objects of it that
are deferred (comma-separated file names without .cpp.o); an archive alone
defers all its objects. NM is llvm-nm, which reads the archives' LTO bitcode.

An object's defined functions (T and t: its own code, not the inline and
template copies that other objects share) are matched by their demangled
names against the wasm's functions; what LTO inlined everywhere is simply not
there, and what it kept is deferred. The count of each SPEC's matches is
printed, so that a SPEC that matches nothing (an object renamed) is seen.

Then the functions that only deferred code reaches go with it, to a fixed
point: the library's (sin and cos of the circle and the runner's) and the
project's that LTO kept apart. A function goes when
it is reached, and only by deferred code: called directly, or its table index
held as a constant in the code (an indirect call, a call through the
exception glue's invoke_X, a function pointer passed on), or held in a table
of the data that only deferred code reads (the runner's table of functions).
One that is exported, or whose index is in a global, or in data that other
code reads or whose readers are unknown (a vtable, reached by pointer), may be
reached from anywhere and stays. A number that merely equals an index keeps a
function in the primary module, never the reverse; a table's readers are
guessed from the addresses the code holds, and a wrong guess only makes the
first call of such a function wait for the deferred file, which the page's
test of the first keys would show. What was added is printed.
"""

import bisect
import re
import struct
import subprocess
import sys


def human(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def data_bytes(text):
    """A data segment's string as binaryen prints it, as bytes."""
    escapes = {'t': 9, 'n': 10, 'r': 13, '"': 34, "'": 39, '\\': 92}
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] != '\\':
            out += text[i].encode('utf-8')
            i += 1
        elif text[i + 1] in escapes:
            out.append(escapes[text[i + 1]])
            i += 2
        else:
            out.append(int(text[i + 1:i + 3], 16))
            i += 3
    return bytes(out)


def wasm_functions(wat):
    """The wasm's defined functions: the demangled name to the name binaryen
    prints (with its escapes), which is the one wasm-split takes; each
    function's direct callees; the table functions whose index each function's
    code holds as a constant (to call through the table or the exception glue,
    or to pass on); the functions reachable otherwise: exported, or in the
    table with their index in a global; and the table functions whose index
    the data holds (a vtable, a table of commands), with the data's readers."""
    functions = {}
    calls = {}
    constants = {}
    current = None
    table = {}
    segments = []
    stored = set()
    exported = set()
    with open(wat, encoding='utf-8') as text:
        for line in text:
            match = re.match(r' \(func \$(\S+)', line)
            if match:
                current = match.group(1)
                functions.setdefault(human(current), current)
                calls[current] = set()
                constants[current] = set()
            elif match := re.match(r' \(elem \(i32\.const (\d+)\)(.*)\)$', line):
                base = int(match.group(1))
                table.update((base + i, f) for i, f in enumerate(re.findall(r'\$([^\s)]+)', match.group(2))))
            elif line.startswith(' (export '):
                exported.update(re.findall(r'\(func \$([^\s)]+)\)', line))
            elif match := re.match(r' \(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)$', line):
                segments.append((int(match.group(1)), data_bytes(match.group(2))))
            elif line.startswith(' (global '):
                stored.update(int(n) for n in re.findall(r'\(i32\.const (\d+)\)', line))
            elif current is not None:
                calls[current].update(re.findall(r'\(call \$([^\s)]+)', line))
                constants[current].update(int(n) for n in re.findall(r'\(i32\.const (\d+)\)', line))
                constants[current].update(int(n) for n in re.findall(r' offset=(\d+)', line))
    # The data as memory holds it (zeros between the segments), read in words.
    memory = bytearray(max((b + len(d) for b, d in segments), default=0) + 3 & ~3)
    for base, data in segments:
        memory[base:base + len(data)] = data
    words = struct.unpack(f'<{len(memory) // 4}I', memory)
    references = {f: {table[n] for n in numbers if n in table} for f, numbers in constants.items()}
    pinned = exported | {table[n] for n in stored if n in table}
    held = {}
    for index, word in enumerate(words):
        if word in table:
            held.setdefault(table[word], []).append(index * 4)
    return functions, calls, references, pinned, DataReaders(memory, words, constants, held)


class DataReaders:
    """Which code reads the data word that holds a function's table index.

    The code names a static table by its address, a constant (an i32.const or
    a load's offset); a word belongs to the nearest such address at or below
    it, and is read by the functions that hold that address. A word that no
    code's address precedes, or whose table's address is itself in the data
    (a table of tables, reached by pointer), has readers unknown."""

    def __init__(self, memory, words, constants, held):
        named = {}
        for function, numbers in constants.items():
            for n in numbers:
                if 0 < n < len(memory):
                    named.setdefault(n, set()).add(function)
        pointed = set(words)
        self.starts = sorted(named)
        self.readers = {a: (None if a in pointed else functions) for a, functions in named.items()}
        self.held = held

    def pins(self, function, inside):
        """Whether a word holding function's index may be read by code outside
        `inside`."""
        for address in self.held.get(function, ()):
            at = bisect.bisect_right(self.starts, address) - 1
            readers = self.readers[self.starts[at]] if at >= 0 else None
            if readers is None or not readers <= inside:
                return True
        return False


def called_only_from(deferred, calls, references, pinned, data):
    """The functions that deferred code alone calls or takes the table index
    of, or reads from a table of the data, to a fixed point: none of them is
    reachable but through deferred code."""
    callers = {}
    for caller in calls:
        for callee in calls[caller] | references[caller]:
            if callee in calls:
                callers.setdefault(callee, set()).add(caller)
    added = set()
    while True:
        inside = deferred | added
        more = {f for f in callers.keys() | data.held.keys()
                if f not in inside and f not in pinned and callers.get(f, set()) <= inside and not data.pins(f, inside)}
        if not more:
            return added
        added |= more


def called_from_primary(deferred, calls):
    """What of the deferred set the rest calls directly: binaryen makes one
    function of identical ones under one of their names, so that a name of
    deferred code may stand for code the start runs too. Such a function, and
    what it calls, stays in the primary module."""
    kept = set()
    while True:
        primary = [f for f in calls if f not in deferred or f in kept]
        reached = {c for f in primary for c in calls[f] if c in deferred} - kept
        if not reached:
            return kept
        kept |= reached


def object_symbols(nm, archive):
    """Each object of the archive: its defined function symbols, demangled."""
    listing = subprocess.run([nm, '--defined-only', '--demangle', archive], check=True, capture_output=True,
                             text=True).stdout
    objects = {}
    current = None
    for line in listing.splitlines():
        if line.endswith('.o:'):
            current = objects.setdefault(line[:-1].removesuffix('.cpp.o'), [])
            continue
        match = re.match(r'\S+ ([Tt]) (.+)$', line)
        if match and current is not None:
            current.append(match.group(2))
    return objects


def main():
    wat, nm, out, *specs = sys.argv[1:]
    functions, calls, references, pinned, data = wasm_functions(wat)
    deferred = []
    for spec in specs:
        archive, _, members = spec.partition(':')
        objects = object_symbols(nm, archive)
        chosen = members.split(',') if members else sorted(objects)
        missing = [m for m in chosen if m not in objects]
        if missing:
            sys.exit(f'{archive} has no object {", ".join(missing)}')
        found = [functions[s] for m in chosen for s in objects[m] if s in functions]
        print(f'deferred: {len(found)} functions of {spec.rsplit("/", 1)[-1]}')
        deferred.extend(found)
    deferred = set(deferred)
    kept = called_from_primary(deferred, calls)
    print(f'deferred: {len(deferred) - len(kept)} functions, {len(kept)} kept that the rest calls too')
    deferred -= kept
    added = called_only_from(deferred, calls, references, pinned, data)
    print(f'deferred: {len(added)} more that only deferred code calls:')
    for name in sorted(human(f) for f in added):
        print(f'  {name}')
    with open(out, 'w', encoding='utf-8') as listed:
        listed.writelines(name + '\n' for name in sorted(deferred | added))


if __name__ == '__main__':
    main()
