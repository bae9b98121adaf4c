#pragma once
// How a printed assignment gives its answers.  The numbers are the print options' choices as the
// settings keep them.
enum MAnswerLayout : int {
    AnswerSheet = 0,
    AnswerSheetOddsOnly = 1,
    AnswersInContext = 2,
    NoAnswers = 3,
};
