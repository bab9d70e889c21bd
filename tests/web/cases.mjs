// The key sequences that the page must show exactly as the headless editor
// does. Each runs from a fresh start without the title screen.

const repeat = (n, ...tokens) => Array.from({ length: n }, () => tokens).flat();

// A small asymmetric shape in two colours, so that every roll and mirror
// moves something visible.
const shapeL = [
  'Down', 'Right', 'Enter',
  ...repeat(5, 'Down'),
  ...repeat(3, 'Right'),
  'Enter',
  'C', 'Right', 'Right', 'Right', 'Right', 'Enter',
  'Enter', 'Up', 'Up', 'Right', 'Right', 'Enter',
];

export const cases = [
  {
    // Moves in every direction with and without Shift, painting, erasing
    // and the wrap at the grid's edges; Tab and Ins mean nothing here.
    name: 'paint',
    tokens: [
      'Enter', 'Right', 'Right', 'Shift+Down', 'Shift+Right', 'PgDn', 'Tab', 'Home', 'End', 'Ins', 'PgUp',
      'Left', 'Left', 'Left', 'Left', 'Left', 'Left', 'Left', 'Left', 'Up', 'Up',
      'Del', 'Right', 'Right', 'Enter', 'Shift+PgDn', 'Down', 'Del', 'Shift+Left', 'Shift+Up',
    ],
  },
  {
    // The colour picker left open on a moved selection.
    name: 'picker',
    tokens: ['Enter', 'Right', 'C', 'Down', 'Right', 'Right', 'Right'],
  },
  {
    // A colour chosen in the picker, painted, then the quit question with
    // Cancel selected, left open over the view.
    name: 'colour-and-question',
    tokens: ['c', 'Right', 'Right', 'Enter', 'Enter', 'Down', 'Down', 'Right', 'Esc', 'Right'],
  },
  {
    // Roll right by 3 and down by 12, then both mirrors.
    name: 'roll-mirror',
    tokens: [...shapeL, 'H', '"3"', 'Enter', 'v', '"12"', 'Enter', 'X', 'Enter', 'Y', 'Enter', 'Right'],
  },
  {
    // The shape copied into the clipboard, pasted into buffer 2, changed
    // there, buffer 3 painted, and the buffer view of all of them.
    name: 'buffers',
    tokens: [
      ...shapeL, 'Ctrl+C', 'Enter', 'Space',
      '2', 'Ctrl+P', 'Enter', 'Enter', 'Right', 'Right', 'Down',
      '3', 'Enter', 'Shift+Right', 'Shift+Down',
      'Ctrl+V',
    ],
  },
  {
    // A grid of 40 x 30 painted in, then a refused size with its message open.
    name: 'grid',
    tokens: [
      'G', 'Enter', '"40"', 'Enter', '"30"', 'Enter',
      'Enter', 'Shift+Right', 'Shift+Right', 'Shift+Down', 'Left', 'Up',
      'g', 'Enter', '"9"', 'Enter',
    ],
  },
  {
    // Undo and redo of painting, the status screen over the result.
    name: 'undo-status',
    tokens: [...shapeL, 'Ctrl+Z', 'Ctrl+Z', 'Ctrl+Y', 'F4'],
  },
  {
    // The shape cut into the clipboard, a new image asked for and refused,
    // then the second page of the help.
    name: 'cut-new-help',
    tokens: [...shapeL, 'Ctrl+X', 'Enter', 'Space', 'Enter', 'Right', 'N', 'Right', 'Enter', 'F1', '2'],
  },
  {
    // A drive in the file name: the error trap's message over the view, then
    // a load of a file that is not there, which is refused.
    name: 'file-errors',
    tokens: ['Enter', 'Right', 'S', 'Enter', '"A:SHIP"', 'Enter', 'Space', 'Down', 'L', 'Enter', '"nofile"', 'Enter'],
  },
  {
    // The animation stage with the shape moved on it.
    name: 'animate',
    tokens: [...shapeL, 'A', ...repeat(4, 'Right'), ...repeat(3, 'Down'), 'Left'],
  },
];

export const modes = [1, 7, 8, 9, 12, 13];

export { repeat, shapeL };
