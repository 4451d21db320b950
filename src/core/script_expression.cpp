// The expression evaluator of the script machine: single operands and
// reverse-Polish blocks over the machine's stack of operand words and its
// temporary slots. Arithmetic wraps in 32 bits; a divisor of 0 counts as 1.
// An error records its message and makes the expression yield 0.
#include "base/encoding.h"
#include "core/game_callback.h"
#include "core/script_machine.h"

using namespace scriptexpr;

namespace {

// The operators that the plain and the compound group share; '=' and '!' are left out because each
// group handles them itself.
bool IsArithmetic(uint32_t op) {
  switch (op) {
    case '+': case '-': case '*': case '/': case '%': case '&': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// Group-A0 arithmetic in 32-bit two's complement, without undefined cases.
int32_t Arithmetic(uint32_t op, int32_t a, int32_t b) {
  // The work is done unsigned because signed overflow is undefined in C++, while unsigned results
  // simply wrap.
  uint32_t ua = uint32_t(a), ub = uint32_t(b);
  switch (op) {
    case '+': return int32_t(ua + ub);
    case '-': return int32_t(ua - ub);
    case '*': return int32_t(ua * ub);
    case '&': return int32_t(ua & ub);
    case '^': return int32_t(ua ^ ub);
    case '|': return int32_t(ua | ub);
    case '/':
      if (b == 0) return a;
      // The lowest 32-bit value divided by -1 does not fit and can trap, so this case is a
      // wrapping negation.
      return b == -1 ? int32_t(0u - ua) : a / b;
    default:  // '%', with the sign of the dividend
      // Both divisors leave no remainder, and testing them first keeps % away from its undefined
      // cases.
      return b == 0 || b == -1 ? 0 : a % b;
  }
}

uint32_t Truth(bool v) { return kLiteral16 | (v ? 1u : 0u); }

}  // namespace

int32_t CScriptMachine::VariableIndex(uint32_t word) {
  // The low 16 bits come back whole, so the small literal 0x80008005 gives 0x8005, not -1;
  // OperandValue tells the two apart by bit 15.
  return (word >> 16) == (kVariable >> 16) ? int32_t(word & 0xFFFFu) : -1;
}

// Bounds faults become a recorded error and the value 0, with used set to 0, so a caller that
// advances by used must not expect progress after a fault.
int32_t CScriptMachine::Evaluate(int32_t index, int32_t* used) {
  int32_t n = 0;
  bool fault = false;
  int32_t value = loaded_ ? EvaluateWithin(index, wordCount_, &n, &fault) : 0;
  if (!loaded_ || fault) {
    AddErrorFormat("Script expression at word %d outside the script", index);
    value = 0;
  }
  if (used) *used = n;
  return value;
}

// Reads one expression that must end before limit. On success used is the words taken: 1 for a
// single operand, count + 2 for a block. The fault flag covers bounds only; a failure inside the
// block records its own error and still reports the full length, so the caller can step over it.
int32_t CScriptMachine::EvaluateWithin(int32_t index, int32_t limit, int32_t* used, bool* fault) {
  *used = 0;
  *fault = index < 0 || index >= limit;
  if (*fault) return 0;
  uint32_t w = uint32_t(Word(index));
  if (w != kExpressionBlock) {
    *used = 1;
    return SingleOperandValue(w);
  }
  int32_t count = index + 1 < limit ? Word(index + 1) : -1;
  // The subtraction avoids the overflow that index + count could have. With index 10 and limit 15,
  // words 12 to 14 remain, so a count of 3 passes and 4 is a fault.
  if (count < 0 || count > limit - index - 2) {
    *fault = true;
    return 0;
  }
  *used = count + 2;
  return EvaluateBlock(index + 2, count);
}

// A single operand: its kind is chosen by its top bits alone, and a variable
// (any number) is read as a special variable.
int32_t CScriptMachine::SingleOperandValue(uint32_t w) {
  switch (w >> 28) {
    case 0x8:
      return game_->GetSpecialVariable(int32_t(w & 0xFFFFu));
    case 0x9:
      return OperandValue(w);
    case 0xC:
    case 0xD:
      return int32_t(w);
    default:
      AddError(enc::GetBuiltInTexts().notUsable);
      return 0;
  }
}

int32_t CScriptMachine::OperandValue(uint32_t w) {
  if (VariableIndex(w) >= 0) {
    int32_t n = int32_t(w & 0xFFFFu);
    // Bit 15 marks a small literal: 0x80008005 is the value 5, not a variable.
    if (n & 0x8000) return n & 0x7FFF;
    return n < kSpecialVariableLimit ? game_->GetSpecialVariable(n) : game_->GetVariable(n);
  }
  switch (w >> 24) {
    case kLiteral16 >> 24:
      // The two casts extend the sign, so 0x9000FFFF reads as -1.
      return int16_t(uint16_t(w & 0xFFFFu));
    case kConstant >> 24:
      return ConstantOperand(int32_t(w & 0xFFFFu));
    case kTemporary >> 24:
      return temporaries_[w & 0xFFu];
    default:
      AddError(enc::GetBuiltInTexts().neitherVariableNorNumber);
      return 0;
  }
}

int32_t CScriptMachine::ConstantOperand(int32_t n) {
  int32_t v;
  if (TableEntry(constantTable_, n, &v)) return v;
  AddErrorFormat("Script constant %d out of range", n);
  return 0;
}

// Small results stay inside the operand word; others go to the temporary slot
// named by their stack position.
uint32_t CScriptMachine::ResultWord(int32_t value, int32_t position) {
  // A value such as 40000 would come back negative from a 16-bit literal, so it goes to a slot.
  // The position is the stack index of the result, so two results waiting on the stack do not
  // share a slot.
  if (value >= -32767 && value <= 32767) return Literal16Word(value);
  temporaries_[position] = value;
  return TemporaryWord(position);
}

// Operands are pushed as words, not values, so that assignments can still see which variable they
// name. For 7, 3, '-' the stack goes from two words to the one literal 4, which is then read as
// the result.
int32_t CScriptMachine::EvaluateBlock(int32_t from, int32_t count) {
  int32_t size = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t w = uint32_t(Word(from + i));
    uint32_t top = w >> 28;
    if (top == 0x8 || top == 0x9) {
      stack_[size++] = w;
      // Filling the last entry is already an error, so at most 255 operands can wait and the next
      // push has room.
      if (size == kStackSize) {
        AddError(enc::GetBuiltInTexts().tooComplex);
        return 0;
      }
    } else if (top == 0xA) {
      // Variables assigned before a failing operator keep their new values; nothing is rolled
      // back.
      if (!ApplyOperator(w, &size)) return 0;
    } else {
      AddError(enc::GetBuiltInTexts().notUsable);
      return 0;
    }
  }
  // An empty block ends here too, with size 0, as does one with operands left over.
  if (size != 1) {
    AddError(enc::GetBuiltInTexts().stackBroken);
    return 0;
  }
  // The remaining word may be a variable, as after an assignment, and is read only now.
  return OperandValue(stack_[0]);
}

// Applies one operator to the top of the stack; false (with the error
// recorded) when the expression fails. Operands are read when the operator
// runs, the left one first.
bool CScriptMachine::ApplyOperator(uint32_t w, int32_t* size) {
  uint32_t op = w & 0x00FFFFFFu;
  // These are negative when operands are missing, so each group checks the size before it uses
  // them.
  int32_t left = *size - 2, right = *size - 1;
  auto fail = [this](const char* message) {
    AddError(message);
    return false;
  };
  // The result replaces the left operand and the right one is dropped, which is how every
  // two-operand result is left on the stack.
  auto setLeft = [&](uint32_t result) {
    stack_[left] = result;
    --*size;
    return true;
  };
  switch (w & 0xFF000000u) {
    case kArithmetic: {
      // A variable is changed in place and its word stays on the stack, so later operators read
      // the new value; any other operand is replaced by 0 or 1.
      if (op == '!') {
        if (*size < 1) return fail(enc::GetBuiltInTexts().unaryMissing);
        int32_t v = OperandValue(stack_[right]);
        int32_t n = VariableIndex(stack_[right]);
        if (n >= 0)
          game_->SetVariable(n, v == 0);
        else
          stack_[right] = Truth(v == 0);
        return true;
      }
      if (op != '=' && !IsArithmetic(op)) return fail(enc::GetBuiltInTexts().badOperator1);
      if (*size < 2) return fail(enc::GetBuiltInTexts().assignMissing);
      // The left value is not read. The variable word stays as the result, so the assignment can
      // itself be an operand.
      if (op == '=') {
        int32_t n = VariableIndex(stack_[left]);
        if (n < 0) return fail(enc::GetBuiltInTexts().assignNotVariable);
        game_->SetVariable(n, OperandValue(stack_[right]));
        --*size;
        return true;
      }
      int32_t a = OperandValue(stack_[left]);
      int32_t b = OperandValue(stack_[right]);
      return setLeft(ResultWord(Arithmetic(op, a, b), left));
    }
    case kCompound: {
      if (*size < 2) return fail(enc::GetBuiltInTexts().assignMissing);
      if (op == '=') {
        int32_t a = OperandValue(stack_[left]);
        int32_t b = OperandValue(stack_[right]);
        return setLeft(Truth(a == b));
      }
      if (op == '!') {
        int32_t n = VariableIndex(stack_[left]);
        if (n < 0) return fail(enc::GetBuiltInTexts().assignNotVariable);
        game_->SetVariable(n, OperandValue(stack_[right]) == 0);
        --*size;
        return true;
      }
      if (!IsArithmetic(op)) return fail(enc::GetBuiltInTexts().badOperator2);
      // Both operands are read before the left one is checked, so an unreadable operand records
      // its own error ahead of the assignment error.
      int32_t a = OperandValue(stack_[left]);
      int32_t b = OperandValue(stack_[right]);
      int32_t n = VariableIndex(stack_[left]);
      if (n < 0) return fail(enc::GetBuiltInTexts().assignNotVariable);
      // The full 32-bit result goes straight to the variable, with no need for a temporary slot.
      game_->SetVariable(n, Arithmetic(op, a, b));
      --*size;
      return true;
    }
    case kLogical: {
      if (*size < 2) return fail(enc::GetBuiltInTexts().operandMissing4);
      if (op != '&' && op != '|' && op != '^' && op != '=') return fail(enc::GetBuiltInTexts().badOperator3);
      int32_t a = OperandValue(stack_[left]);
      int32_t b = OperandValue(stack_[right]);
      // There is no short circuit: both sides are already computed. The default case compares
      // values, not truth, so 2 and 1 are unequal here although both count as true.
      switch (op) {
        case '&': return setLeft(Truth(a != 0 && b != 0));
        case '|': return setLeft(Truth(a != 0 || b != 0));
        case '^': return setLeft(Truth((a != 0) != (b != 0)));
        default: return setLeft(Truth(a == b));
      }
    }
    case kStrict: {
      if (*size < 2) return fail(enc::GetBuiltInTexts().operandMissing5);
      if (op != '<' && op != '>') return fail(enc::GetBuiltInTexts().badOperator4);
      int32_t a = OperandValue(stack_[left]);
      int32_t b = OperandValue(stack_[right]);
      return setLeft(Truth(op == '<' ? a < b : a > b));
    }
    case kNonStrict: {
      if (*size < 2) return fail(enc::GetBuiltInTexts().operandMissing6);
      if (op != '<' && op != '>' && op != '!' && op != '=') return fail(enc::GetBuiltInTexts().badOperator5);
      int32_t a = OperandValue(stack_[left]);
      int32_t b = OperandValue(stack_[right]);
      // Here '<' and '>' include equality: 3 and 3 give 1, where the strict group gives 0.
      switch (op) {
        case '<': return setLeft(Truth(a <= b));
        case '>': return setLeft(Truth(a >= b));
        case '!': return setLeft(Truth(a != b));
        default: return setLeft(Truth(a == b));
      }
    }
    default:
      return fail(enc::GetBuiltInTexts().unknownOperator);
  }
}
