#!/usr/bin/env node
// Reads AsciiMath snippets from stdin, one per line, parses each with the AsciiMath input of
// MathJax and exits with status 1 naming the first snippet that is not well formed.
// With --tex the snippets are TeX, read by the TeX input of MathJax with the packages of the
// receiving page's usual set (base, ams, color, boldsymbol); any parse error or undefined
// command fails the snippet, since that input reports errors rather than guessing.
//
// That reader never throws on bad input: it fills a missing operand with an empty <mo> and
// leaves an unclosed bracket open or drops it silently. So a snippet counts as broken when
//  - the parsed tree holds an empty operator token (a missing operand: "frac(", "x^", "1/"),
//  - an opening fence in the tree has no closing fence, or a closing fence stands alone,
//  - or its brackets do not balance as text (text(...) and "..." contents are skipped),
//    which also catches the bracket the reader silently drops ("stackrel(a)(b").
// Status: 0 all parsed, 1 a snippet failed (its line number and text on stdout), 2 usage.
'use strict';

const {mathjax} = require('mathjax-full/js/mathjax.js');
const {AsciiMath} = require('mathjax-full/js/input/asciimath.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');
const {STATE} = require('mathjax-full/js/core/MathItem.js');

const TEX_PACKAGES = ['base', 'ams', 'color', 'boldsymbol'];

function texDocument() {
  const {TeX} = require('mathjax-full/js/input/tex.js');
  require('mathjax-full/js/input/tex/base/BaseConfiguration.js');
  require('mathjax-full/js/input/tex/ams/AmsConfiguration.js');
  require('mathjax-full/js/input/tex/color/ColorConfiguration.js');
  require('mathjax-full/js/input/tex/boldsymbol/BoldsymbolConfiguration.js');
  const tex = new TeX({
    packages: TEX_PACKAGES,
    formatError: (jax, err) => {
      throw err;
    },
  });
  return mathjax.document('', {InputJax: tex});
}

// A TeX error from the reader, or null; the tree of a TeX parse needs no further checks.
function texProblem(doc, snippet) {
  try {
    doc.convert(snippet, {display: false, end: STATE.CONVERT});
  } catch (e) {
    return 'TeX error: ' + (e.message || String(e));
  }
  return null;
}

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

function main() {
  const adaptor = liteAdaptor();
  RegisterHTMLHandler(adaptor);
  const tex = process.argv.includes('--tex');
  const doc = tex ? texDocument() : mathjax.document('', {InputJax: new AsciiMath()});

  const input = require('fs').readFileSync(0, 'utf8');
  const lines = input.split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  if (lines.length === 0) {
    console.log('no snippets on stdin');
    process.exit(2);
  }
  for (let n = 0; n < lines.length; ++n) {
    const snippet = lines[n].replace(/\r$/, '');
    let problem = snippet.trim() === '' ? 'empty snippet' : tex ? texProblem(doc, snippet) : textProblem(snippet);
    if (!problem && !tex) {
      try {
        problem = treeProblem(doc.convert(snippet, {display: false, end: STATE.CONVERT}));
      } catch (e) {
        problem = 'reader failed: ' + e.message;
      }
    }
    if (problem) {
      console.log(`line ${n + 1}: ${problem}: ${snippet}`);
      process.exit(1);
    }
  }
  console.log(`ok: ${lines.length} snippets`);
}

main();
