#!/usr/bin/env python3
"""The one-way doors of the tree: every #include goes down the floors, never up, and no two
units (a header with its source) include each other, directly or round a longer loop.

Floors, from the bottom:
  common < database/engine < database/{schema,procedures,seed} < host/api < host/services
  < host/shell and host/demodata (the demo-data generator); and beside the host, over host/api:
  package/core < package/data < package/db < package/features/<f> (records and rules)
  < package/ui < package/features/<f>/windows < package/plugin.
The package never includes the host's services or shell, the host never the package.
tests/ and bench/ sit on top and may include anything.

Prints each offending line as file:line: text, and exits 1 when there is one."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ('.h', '.cpp', '.in')
TOP = 100


def floor(path):
    """The floor of a project path, or None for a path outside the floors."""
    parts = path.split('/')
    if parts[0] in ('tests', 'bench'):
        return TOP
    if parts[0] == 'common':
        return 0
    if parts[0] == 'database':
        return 1 if parts[1:2] == ['engine'] else 2
    if parts[0] == 'host':
        return {'api': 3, 'services': 4, 'shell': 5, 'demodata': 5}.get(parts[1] if len(parts) > 1 else '')
    if parts[0] == 'package' and len(parts) > 1:
        if parts[1] == 'features':
            return 11 if 'windows' in parts[3:-1] else 9
        return {'core': 6, 'data': 7, 'db': 8, 'ui': 10, 'plugin': 12}.get(parts[1])
    return None


def side(path):
    parts = path.split('/')
    if parts[0] == 'host' and parts[1:2] != ['api']:
        return 'host'
    if parts[0] == 'package':
        return 'package'
    return None


def project_files():
    for top in ('common', 'database', 'host', 'package', 'tests', 'bench'):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def unit(path):
    return re.sub(r'\.(h|cpp|h\.in)$', '', path)


def main():
    problems = []
    edges = {}
    for path in sorted(project_files()):
        here = floor(path)
        with open(os.path.join(ROOT, path), encoding='utf-8') as f:
            for number, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if not m or '/' not in m.group(1):
                    continue
                target = m.group(1)
                there = floor(target)
                where = '%s:%d: %s' % (path, number, text.strip())
                if here is None or there is None:
                    continue
                if there > here:
                    problems.append(where + '  (includes a higher floor)')
                elif {side(path), side(target)} == {'host', 'package'}:
                    problems.append(where + '  (the host and the package meet only in host/api)')
                if here != TOP and unit(path) != unit(target):
                    edges.setdefault(unit(path), {}).setdefault(unit(target), where)
    problems += cycles(edges)
    for p in problems:
        print(p)
    if problems:
        print('%d include(s) against the layout' % len(problems))
        return 1
    print('layering: every include goes down')
    return 0


def cycles(edges):
    """Units that reach themselves through their includes (Tarjan's strongly connected parts)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                lines = [edges[a][b] for a in sorted(part) for b in sorted(edges.get(a, {})) if b in part]
                found.append('units include each other: ' + ', '.join(sorted(part)) + '\n  ' +
                             '\n  '.join(lines))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


if __name__ == '__main__':
    sys.exit(main())
