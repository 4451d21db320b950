// The words of script expressions. An expression is a single operand word or
// a block: kExpressionBlock, a count c, then c operand and operator words in
// reverse Polish order. CScriptMachine::Evaluate computes them; the test
// assembler writes them with the helpers below.
#pragma once

#include <cstdint>

namespace scriptexpr {

constexpr uint32_t kExpressionBlock = 0xA0000000u;

// Operand words.
constexpr uint32_t kVariable = 0x80000000u;      // | n, n 0..32767: variable n
constexpr uint32_t kSmallLiteral = 0x80008000u;  // | n, n 0..32767: the value n
constexpr uint32_t kLiteral16 = 0x90000000u;     // | n: n as a signed 16-bit value
constexpr uint32_t kConstant = 0x91000000u;      // | n: constant n of the script's constant table
constexpr uint32_t kTemporary = 0x92000000u;     // | n: temporary slot n modulo 256
// Single operands whose top four bits are C or D are their own value.

// Operator groups (the top byte of an operator word; the low byte is the
// operator's character).
enum OperatorGroup : uint32_t {
  kArithmetic = 0xA0000000u,  // = ! + - * / % & ^ |  (= assigns, ! is unary not)
  kCompound = 0xA2000000u,    // + - * / % & ^ | assign in place, ! assigns not, = tests equality
  kLogical = 0xA3000000u,     // & | ^ on truth values, = equality
  kStrict = 0xA4000000u,      // < >
  kNonStrict = 0xA5000000u,   // < (<=) > (>=) ! (!=) = (==)
};

// Variables 0-99 inside a block, and every variable read as a single operand,
// are read as special variables.
constexpr int32_t kSpecialVariableLimit = 100;
constexpr int32_t kStackSize = 256;
constexpr int32_t kTemporarySlots = 256;

constexpr uint32_t VariableWord(int32_t n) { return kVariable | (uint32_t(n) & 0x7FFFu); }
constexpr uint32_t SmallLiteralWord(int32_t n) { return kSmallLiteral | (uint32_t(n) & 0x7FFFu); }
constexpr uint32_t Literal16Word(int32_t v) { return kLiteral16 | (uint32_t(v) & 0xFFFFu); }
constexpr uint32_t ConstantWord(int32_t n) { return kConstant | (uint32_t(n) & 0xFFFFu); }
constexpr uint32_t TemporaryWord(int32_t n) { return kTemporary | (uint32_t(n) & 0xFFu); }
constexpr uint32_t OperatorWord(OperatorGroup group, char op) { return group | uint8_t(op); }

}  // namespace scriptexpr
