// Test helper: optimises every .svg file of the folder given with the default preset (several
// passes) and prints one line per file: its name, a tab and the optimised size in bytes.  With a
// second folder, the optimised files are written there as well.
'use strict';
const fs = require('fs');
const path = require('path');
const {optimize} = require('svgo');

const [input, output] = process.argv.slice(2);
if (!input) {
  process.stderr.write('usage: node optimise.js <folder> [output folder]\n');
  process.exit(2);
}
for (const name of fs.readdirSync(input).filter((n) => n.endsWith('.svg')).sort()) {
  const text = fs.readFileSync(path.join(input, name), 'utf8');
  const result = optimize(text, {path: name, multipass: true});
  if (output) fs.writeFileSync(path.join(output, name), result.data);
  process.stdout.write(`${name}\t${Buffer.byteLength(result.data, 'utf8')}\n`);
}
