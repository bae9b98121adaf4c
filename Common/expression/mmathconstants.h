#pragma once
// Program-wide read-only values the maths core compares with and copies from. Each is made on first
// use, so no static initialisation order across files matters.

class MExpression;
class MNumber;
class MTerm;

const MNumber& numberZero();
const MNumber& numberOne();
const MNumber& numberMinusOne();
const MNumber& numberI();

const MTerm& termZero();
const MTerm& termOne();
const MTerm& termMinusOne();
const MTerm& termI();
const MTerm& termE();

const MExpression& expressionZero();
const MExpression& expressionOne();
const MExpression& expressionTwo();
const MExpression& expressionThree();
const MExpression& expressionFour();
const MExpression& expressionTen();
const MExpression& expressionMinusOne();
const MExpression& expressionI();
const MExpression& expressionE();
