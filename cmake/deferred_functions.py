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
"""

import re
import subprocess
import sys


def human(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def wasm_functions(wat):
    """The wasm's defined functions: the demangled name to the name binaryen
    prints (with its escapes), which is the one wasm-split takes; and each
    function's direct callees."""
    functions = {}
    calls = {}
    current = None
    with open(wat, encoding='utf-8') as text:
        for line in text:
            match = re.match(r' \(func \$(\S+)', line)
            if match:
                current = match.group(1)
                functions.setdefault(human(current), current)
                calls[current] = set()
            elif current is not None:
                calls[current].update(re.findall(r'\(call \$(\S+)', line))
    return functions, calls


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
    functions, calls = wasm_functions(wat)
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
    with open(out, 'w', encoding='utf-8') as listed:
        listed.writelines(name + '\n' for name in sorted(deferred - kept))


if __name__ == '__main__':
    main()
