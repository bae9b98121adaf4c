#!/usr/bin/env node
// Reads markup snippets from stdin, one per line, parses each with MathJax and exits with status
// 1 naming the first snippet that is not well formed.
//
//   node check.js            AsciiMath snippets (the AsciiMath input of MathJax)
//   node check.js --tex      LaTeX snippets (the TeX input with the receiving page's packages: base, ams, color, boldsymbol)
//   add --text               also print what each snippet reads as: "text <n>: <JSON string>",
//                            the characters of its token elements in order
//
// The TeX reader raises an error for unknown commands and unbalanced braces. The AsciiMath reader
// never throws on bad input: it fills a missing operand with an empty <mo> and leaves an unclosed
// bracket open or drops it silently. So an AsciiMath snippet counts as broken when
//  - the parsed tree holds an empty operator token (a missing operand: "frac(", "x^", "1/"),
//  - an opening fence in the tree has no closing fence, or a closing fence stands alone,
//  - or its brackets do not balance as text (text(...) and "..." contents are skipped),
//    which also catches the bracket the reader silently drops ("stackrel(a)(b").
// Status: 0 all parsed, 1 a snippet failed (its line number and text on stdout), 2 usage.
'use strict';

const {mathjax} = require('mathjax-full/js/mathjax.js');
const {AsciiMath} = require('mathjax-full/js/input/asciimath.js');
const {TeX} = require('mathjax-full/js/input/tex.js');
require('mathjax-full/js/input/tex/base/BaseConfiguration.js');
require('mathjax-full/js/input/tex/ams/AmsConfiguration.js');
require('mathjax-full/js/input/tex/color/ColorConfiguration.js');
require('mathjax-full/js/input/tex/boldsymbol/BoldsymbolConfiguration.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');
const {STATE} = require('mathjax-full/js/core/MathItem.js');

const OPEN_FENCES = new Set(['(', '[', '{', '\u2329', '\u27E8']);
const CLOSE_FENCES = new Set([')', ']', '}', '\u232A', '\u27E9']);

function tokenText(node) {
  if (typeof node.getText === 'function') return node.getText();
  return '';
}

function isFence(node, set) {
  return node && node.kind === 'mo' && set.has(tokenText(node));
}

// Returns a reason text, or null when the tree looks sound.
function treeProblem(node) {
  if (node.kind === 'mo' && tokenText(node) === '') return 'missing operand';
  const kids = node.childNodes || [];
  if (node.kind === 'mrow' && kids.length > 0 && isFence(kids[0], OPEN_FENCES)) {
    if (kids.length < 2 || !isFence(kids[kids.length - 1], CLOSE_FENCES)) return 'unclosed bracket';
  }
  for (let i = 0; i < kids.length; ++i) {
    const kid = kids[i];
    if (!kid) continue;
    if (isFence(kid, CLOSE_FENCES)) {
      const closesRow = node.kind === 'mrow' && i === kids.length - 1 && isFence(kids[0], OPEN_FENCES);
      if (!closesRow) return 'closing bracket without an opening one';
    }
    const inner = treeProblem(kid);
    if (inner) return inner;
  }
  return null;
}

function textProblem(s) {
  let depth = 0;
  for (let i = 0; i < s.length; ++i) {
    if (s.startsWith('text(', i)) {
      const end = s.indexOf(')', i + 5);
      if (end < 0) return 'text( without its closing parenthesis';
      i = end;
      continue;
    }
    const c = s[i];
    if (c === '"') {
      const end = s.indexOf('"', i + 1);
      if (end < 0) return 'unclosed quoted text';
      i = end;
    } else if (c === '(' || c === '[' || c === '{') {
      ++depth;
    } else if (c === ')' || c === ']' || c === '}') {
      if (--depth < 0) return 'closing bracket without an opening one';
    }
  }
  return depth === 0 ? null : 'unclosed bracket';
}

// The characters of the token elements, in document order.
function readsAs(node) {
  if (node.isToken) return node.getText();
  return (node.childNodes || []).filter(Boolean).map(readsAs).join('');
}

function main() {
  const args = process.argv.slice(2);
  const tex = args.includes('--tex');
  const printText = args.includes('--text');
  if (args.some((a) => a !== '--tex' && a !== '--text')) {
    console.log('usage: check.js [--tex] [--text] < snippets');
    process.exit(2);
  }
  const adaptor = liteAdaptor();
  RegisterHTMLHandler(adaptor);
  const input = tex
    ? new TeX({packages: ['base', 'ams', 'color', 'boldsymbol'], formatError: (jax, error) => { throw error; }})
    : new AsciiMath();
  const doc = mathjax.document('', {InputJax: input});

  const lines = require('fs').readFileSync(0, 'utf8').split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  if (lines.length === 0) {
    console.log('no snippets on stdin');
    process.exit(2);
  }
  const texts = [];
  for (let n = 0; n < lines.length; ++n) {
    const snippet = lines[n].replace(/\r$/, '');
    let problem = snippet.trim() === '' ? 'empty snippet' : (tex ? null : textProblem(snippet));
    if (!problem) {
      try {
        const tree = doc.convert(snippet, {display: false, end: STATE.CONVERT});
        if (!tex) problem = treeProblem(tree);
        texts.push(readsAs(tree));
      } catch (e) {
        problem = 'reader failed: ' + e.message;
      }
    }
    if (problem) {
      console.log(`line ${n + 1}: ${problem}: ${snippet}`);
      process.exit(1);
    }
  }
  if (printText) texts.forEach((t, n) => console.log(`text ${n + 1}: ${JSON.stringify(t)}`));
  console.log(`ok: ${lines.length} snippets`);
}

main();
