#!/usr/bin/env python3
"""The functions of the page's wasm that can be on the stack when the editor
pauses (waits for the browser), for emscripten's ASYNCIFY_ONLY list: only they
are instrumented, which keeps the rest of the wasm its plain size.

Usage: asyncify_pauses.py PROBE.wat OUT.txt

PROBE.wat is binaryen's text of the editor linked with the same flags but
nothing instrumented and names kept (cmake/web.cmake's probe), so that its
functions are those the real link instruments. A function is listed when it
can reach a pausing import (an EM_ASYNC_JS body, or one of emscripten's own
that pause) by calls:

- a direct call;
- an indirect call or an invoke_X (the exception glue, which calls through the
  table from JavaScript) whose target is a constant: that table entry;
- a virtual call (a slot K bytes into a loaded vtable pointer): the functions
  of its signature found K bytes into one of the program's vtables;
- a shared body that binaryen made of similar functions, called with the
  target as an argument: the constants its callers pass;
- a target read from a local that the statement just before the call set:
  the targets of what it was set to;
- any other indirect call: every table function of its signature that is not
  a virtual function (the code takes no pointers to members, so a plain
  function pointer never holds one).

The C library calls through pointers only its own functions (a FILE's read,
write, seek and close): the editor hands it no function of its own (no
qsort, no atexit), so that an indirect call in a C function (not main, not
the C++ runtime's __cxa_ and __dynamic_cast, not the dynCall_X that the
exception glue calls) reaches only the C functions of its signature; so does
the unique_ptr with which std::filesystem frees what realpath returns (the
editor has no unique_ptr with a function for its deleter).

A virtual call in the C++ library's own code (a function of std:: whose name
names none of the editor's types: shared_ptr's count, std::function's
holder, the error categories) reaches only the library's and the C++
runtime's virtual functions, and the editor's destructors and what(): the
editor's classes derive from the library's only as exceptions.

The runtime's new handler and terminate handler are never set by the editor,
so the calls through a pointer in operator new and std::terminate are not
followed, whether as an indirect call or as an invoke_X (std::terminate calls
its handler so, and nearly every function that must not throw calls
std::terminate).
Names are written with emscripten's list escapes: ',' and '.', which emcc
would split or change, and the brackets of names that do not pair (as the
demangler writes some), become the '*' wildcard.
"""

import re
import struct
import sys

# Emscripten's own imports that pause (emcc.py's default ASYNCIFY_IMPORTS);
# the page's are named __asyncjs__NAME.
PAUSING_IMPORTS = {
    'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data', 'emscripten_idb_load', 'emscripten_idb_store',
    'emscripten_idb_delete', 'emscripten_idb_exists', 'emscripten_idb_load_blob', 'emscripten_idb_store_blob',
    'SDL_Delay', 'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap', 'fd_sync',
    '__wasi_fd_sync', '_emval_await', '_dlopen_js'
}
NEVER_SET_HOOKS = {'operator new(unsigned long)', 'std::terminate()'}
C_NAME = re.compile(r'[A-Za-z_][A-Za-z0-9_]*$')


C_CALLBACKS_ONLY = {'std::__2::unique_ptr<char, void (*)(void*)>::reset(char*)'}


def c_library(name):
    if name in C_CALLBACKS_ONLY:
        return True
    return bool(C_NAME.match(name)) and name != 'main' and not name.startswith(('dynCall_', '__cxa_', '__dynamic_cast'))


def cxx_library(name):
    return name.startswith('std::') and 'tessaro' not in name


def cxx_library_virtual(name):
    return name.startswith(('std::', '__cxxabiv1::')) or '::~' in name or name.endswith('::what() const')


def human(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = ' '.join(re.findall(r'\(param (?:\$\S+ )?([^)]*)\)', text)).split()
    results = ' '.join(re.findall(r'\(result ([^)]*)\)', text)).split()
    return (tuple(params), tuple(results))


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] == '\\':
            c = text[i + 1]
            if c in 'tnr"\'\\':
                out.append({'t': 9, 'n': 10, 'r': 13, '"': 34, "'": 39, '\\': 92}[c])
                i += 2
            else:
                out.append(int(text[i + 1:i + 3], 16))
                i += 3
        else:
            out += text[i].encode('utf-8')
            i += 1
    return bytes(out)


TOKEN = re.compile(r'\(|\)|[^\s()]+')


def parse(body):
    stack = [[]]
    for t in TOKEN.findall(body):
        if t == '(':
            stack.append([])
        elif t == ')':
            if len(stack) == 1:
                break
            node = stack.pop()
            stack[-1].append(node)
        else:
            stack[-1].append(t)
    return stack[0]


def is_node(x, *heads):
    return isinstance(x, list) and bool(x) and x[0] in heads


class Module:
    def __init__(self, wat):
        self.types = {m.group(1): signature(m.group(2))
                      for m in re.finditer(r'^ \(type \$(\S+) \(func(.*)\)\)$', wat, re.M)}
        self.sigs = {}
        self.pauses = set()
        for m in re.finditer(r'^ \(import "([^"]*)" "([^"]*)" \(func \$(\S+)(.*)\)\)$', wat, re.M):
            self.sigs[m.group(3)] = signature(m.group(4))
            if m.group(2) in PAUSING_IMPORTS or m.group(2).startswith('__asyncjs__'):
                self.pauses.add(m.group(3))
        if not any(p for p in self.pauses):
            raise SystemExit('asyncify_pauses.py: the probe imports nothing that pauses; is it the right file?')
        starts = list(re.finditer(r'^ \(func \$(\S+)(.*)$', wat, re.M))
        self.bodies = {}
        for i, m in enumerate(starts):
            end = starts[i + 1].start() if i + 1 < len(starts) else len(wat)
            self.sigs[m.group(1)] = signature(m.group(2))
            self.bodies[m.group(1)] = parse(wat[m.end():end])
        self.table = {}
        for m in re.finditer(r'^ \(elem \(i32\.const (\d+)\)(.*)\)$', wat, re.M):
            for i, name in enumerate(re.findall(r'\$(\S+)', m.group(2))):
                self.table[int(m.group(1)) + i] = name
        self.segments = [(int(m.group(1)), unescape(m.group(2)))
                         for m in re.finditer(r'^ \(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)$', wat, re.M)]
        low = min(b for b, _ in self.segments)
        high = max(b + len(d) for b, d in self.segments)
        constants = sorted(set(int(x) for x in re.findall(r'\(i32\.const (\d+)\)', wat)))
        self.by_sig = {}
        for name in self.table.values():
            self.by_sig.setdefault(self.sigs[name], set()).add(name)
        # A vtable's address point has the offset to the top (zero, or below
        # zero for a base's) 8 bytes before it and its typeinfo's address 4
        # before; its slots follow while they hold table indices.
        self.vtables = []
        self.virtual = set()
        for c in constants:
            top, typeinfo = self.word(c - 8), self.word(c - 4)
            if top is None or typeinfo is None or not (top == 0 or top >= 0xffff0000):
                continue
            if not low <= typeinfo < high:
                continue
            self.vtables.append(c)
            at = c
            while (w := self.word(at)) is not None and w in self.table:
                self.virtual.add(self.table[w])
                at += 4
        self.slot_cache = {}
        self.calls_to = {}
        for body in self.bodies.values():
            for node in body:
                self.collect_calls(node)

    def word(self, address):
        for base, data in self.segments:
            if base <= address and address + 4 <= base + len(data):
                return struct.unpack_from('<I', data, address - base)[0]
        return None

    def collect_calls(self, node):
        if not isinstance(node, list) or not node:
            return
        if node[0] == 'call':
            self.calls_to.setdefault(node[1][1:], []).append(node[2:])
        for child in node[1:]:
            self.collect_calls(child)

    def of_sig(self, index, sig):
        name = self.table.get(index)
        return {name} if name and self.sigs[name] == sig else set()

    def slot(self, offset, sig):
        key = (offset, sig)
        if key not in self.slot_cache:
            found = set()
            for vtable in self.vtables:
                w = self.word(vtable + offset)
                if w is not None:
                    found |= self.of_sig(w, sig)
            self.slot_cache[key] = found
        return self.slot_cache[key]

    def targets(self, function, loaded, expr, sig):
        if is_node(expr, 'local.tee'):
            return self.targets(function, loaded, expr[2], sig)
        if is_node(expr, 'i32.const'):
            return self.of_sig(int(expr[1]), sig)
        if is_node(expr, 'block') and is_node(expr[-1], 'local.get'):
            sets = [e for e in expr[1:] if is_node(e, 'local.set') and e[1] == expr[-1][1]]
            if len(sets) == 1:
                return self.targets(function, loaded, sets[0][2], sig)
        if is_node(expr, 'i32.load'):
            offset = 0
            rest = expr[1:]
            while rest and isinstance(rest[0], str):
                if rest[0].startswith('offset='):
                    offset = int(rest[0][7:])
                rest = rest[1:]
            inner = rest[0] if len(rest) == 1 and is_node(rest[0], 'i32.load', 'local.get', 'local.tee') else None
            if is_node(inner, 'local.tee') and is_node(inner[2], 'i32.load'):
                inner = inner[2]
            elif is_node(inner, 'local.get', 'local.tee') and inner[1] in loaded:
                inner = ['i32.load']
            if is_node(inner, 'i32.load'):
                return self.slot(offset, sig)
        if is_node(expr, 'local.get') and function.startswith('byn$mgfn-shared$'):
            index = int(expr[1][1:])
            if index < len(self.sigs[function][0]):
                found = set()
                for args in self.calls_to.get(function, []):
                    if not is_node(args[index], 'i32.const'):
                        return self.by_sig.get(sig, set()) - self.virtual
                    found |= self.of_sig(int(args[index][1]), sig)
                return found
        return self.by_sig.get(sig, set()) - self.virtual

    def callees(self, function):
        # Locals (not parameters) only ever set from a load: vtable pointers.
        sets = {}

        def note_sets(node):
            if not isinstance(node, list) or not node:
                return
            if node[0] in ('local.set', 'local.tee'):
                sets.setdefault(node[1], []).append(node[2] if len(node) > 2 else None)
            for child in node[1:]:
                note_sets(child)

        body = self.bodies[function]
        for node in body:
            note_sets(node)
        params = len(self.sigs[function][0])
        loaded = {k for k, values in sets.items()
                  if int(k[1:]) >= params and all(is_node(v, 'i32.load') for v in values)}
        out = set()
        follow_indirect = human(function) not in NEVER_SET_HOOKS
        only_c = c_library(human(function))
        only_library_virtual = cxx_library(human(function))

        def sets_local(node, name):
            return isinstance(node, list) and bool(node) and (
                (node[0] in ('local.set', 'local.tee') and node[1] == name) or
                any(sets_local(child, name) for child in node[1:]))

        def resolved(expr, before, operands):
            # The local a statement just set, when the call's other operands
            # do not set it again: the value it was set to.
            if (is_node(expr, 'local.get') and is_node(before, 'local.set') and before[1] == expr[1] and
                    not any(sets_local(o, expr[1]) for o in operands)):
                return before[2]
            return expr

        def indirect(expr, sig):
            found = self.targets(function, loaded, expr, sig)
            if only_c:
                return {f for f in found if C_NAME.match(human(f))}
            if only_library_virtual:
                return {f for f in found if f not in self.virtual or cxx_library_virtual(human(f))}
            return found

        def walk(node, before):
            if not isinstance(node, list) or not node:
                return
            if node[0] in ('return_call', 'return_call_indirect'):
                raise SystemExit('asyncify_pauses.py: tail calls are not handled')
            if node[0] == 'call':
                target = node[1][1:]
                if target.startswith('invoke_') and target in self.sigs:
                    params, results = self.sigs[target]
                    if follow_indirect or is_node(node[2], 'i32.const'):
                        out.update(indirect(resolved(node[2], before, []), (params[1:], results)))
                else:
                    out.add(target)
            elif node[0] == 'call_indirect' and follow_indirect:
                kind = next(x for x in node if is_node(x, 'type'))[1][1:]
                out.update(indirect(resolved(node[-1], before, node[1:-1]), self.types[kind]))
            previous = None
            for child in node[1:]:
                walk(child, previous)
                previous = child

        previous = None
        for node in body:
            walk(node, previous)
            previous = node
        return out


def list_name(name):
    name = name.replace(',', '*').replace('.', '*')
    if name.count('(') != name.count(')') or name.count('<') != name.count('>'):
        name = re.sub(r'[()<>]', '*', name)
    return name


def main():
    module = Module(open(sys.argv[1]).read())
    callers = {}
    for function in module.bodies:
        for callee in module.callees(function):
            callers.setdefault(callee, set()).add(function)
    reached = set(module.pauses)
    work = list(reached)
    while work:
        for caller in callers.get(work.pop(), ()):
            if caller not in reached:
                reached.add(caller)
                work.append(caller)
    listed = sorted(list_name(human(f)) for f in reached if f in module.bodies)
    with open(sys.argv[2], 'w') as out:
        out.write(''.join(name + '\n' for name in listed))


if __name__ == '__main__':
    main()
