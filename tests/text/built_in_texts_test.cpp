// The engine's own texts in the Shift-JIS build read as written.
#include <gtest/gtest.h>

#include "host/text_codec.h"
#include "support/built_in_texts.h"

namespace {

TEST(BuiltInTexts, EveryTextReadsAsWrittenInShiftJis) {
  for (const auto& c : testsupport::kBuiltInTextCases)
    EXPECT_EQ(host::ToUtf8(enc::GetBuiltInTexts().*c.text), c.japanese);
}

}  // namespace
