// A table of cases under tests/cases/, which the editor's C++ tests read too
// (tests/support/device/case_table.h): one case a line, its fields separated
// by tabs; blank lines and lines starting with # are comments.

import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { repoDir } from './paths.mjs';

export function readCaseTable(name) {
  const text = readFileSync(resolve(repoDir, 'tests/cases', name), 'utf8');
  const rows = [];
  text.split('\n').forEach((line, i) => {
    if (line === '' || line.startsWith('#')) return;
    rows.push({ line: i + 1, fields: line.split('\t') });
  });
  return rows;
}
