#pragma once
// Outside judges for the markup the program writes, for use in tests.
//
//   QString error;
//   EXPECT_TRUE(testsupport::checkLatex({"\\frac34", "x^{10}"}, &error)) << error.toStdString();
//   EXPECT_TRUE(testsupport::latexCompiles({"\\frac34"}));        // the same, as a gtest assertion
//
// checkLatex: all snippets go into one .tex file (article class with amsmath and amssymb, each
// snippet as $...$ on its own line) in a temporary folder, compiled once by
// `pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape` (two minutes at most).
// \lt and \gt, which MathJax knows and LaTeX does not, are defined as < and > in the preamble.
// Batch the snippets of a test into one call: each pdflatex run takes about a second.
//
// checkAsciiMath: the snippets go, one per line, to tools/asciimath-check/check.js, which parses
// each with the AsciiMath reader of MathJax and refuses missing operands and unbalanced brackets.
//
// checkMathJaxLatex: the same tool with --tex parses each LaTeX snippet with the TeX input of MathJax
// (packages base, ams, color, boldsymbol); an unknown command or an unbalanced brace is an error.
// mathJaxReadsAs: parses as either and hands back, for each snippet, the characters that MathJax
// shows for it in order (the text of its token elements), to check that text comes out as written.
//
// All of them return false with *error naming the first snippet that failed (its index and text) and the
// tool's message.  A missing tool is a failure with a message saying what to install, never a
// skip: pdflatex comes from texlive-latex-base and texlive-latex-recommended, node from nodejs,
// and the reader from `npm ci` in tools/asciimath-check (scripts/install-deps.sh does all three).
// A snippet must be non-empty and hold no line break.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

bool checkLatex(const QStringList& snippets, QString* error);
bool checkAsciiMath(const QStringList& snippets, QString* error);
bool checkMathJaxLatex(const QStringList& snippets, QString* error);
bool mathJaxReadsAs(bool latex, const QStringList& snippets, QStringList* texts, QString* error);
// For a test that may skip when pdflatex is not installed (scripts/install-deps.sh installs it).
bool pdflatexAvailable();

::testing::AssertionResult latexCompiles(const QStringList& snippets);
::testing::AssertionResult mathJaxLatexParses(const QStringList& snippets);
::testing::AssertionResult asciiMathParses(const QStringList& snippets);

} // namespace testsupport
