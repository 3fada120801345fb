/*
 * Parses one category file in a single forward pass, straight into six question lists, without
 * building a document tree. A scanner walks the bytes, and each nested reader consumes its own
 * part of the grammar from that shared position. Nothing rewinds after a mismatch, so a false
 * result has to travel all the way up and end the reading. Limits on text and counts are applied
 * while reading; whether all languages are present and equally long is checked at the end.
 */
#include "game/content/PlainCategoryReader.h"

#include "engine/io/Utf8.h"

#include <cstdint>
#include <limits>
#include <string>

namespace pellmoor {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view bytes) : m_At(bytes.data()), m_End(bytes.data() + bytes.size()) {}

    // Blanks are skipped even when the character does not match, so a failed Eat can move the
    // position past whitespace but never past a token. That lets callers probe for an optional
    // comma and then try the closing bracket.
    bool Eat(char c) {
        SkipBlanks();
        if (m_At < m_End && *m_At == c) {
            ++m_At;
            return true;
        }
        return false;
    }

    bool AtEnd() {
        SkipBlanks();
        return m_At == m_End;
    }

    // A string with the short escapes only; the thorough reader takes the rest.
    bool Text(std::string& out) {
        if (!Eat('"')) {
            return false;
        }
        out.clear();
        const char* start = m_At;
        while (true) {
            // Plain bytes are copied in runs; a run ends at a quote, a backslash or a control
            // byte. The unsigned cast keeps bytes of multi-byte characters, 0x80 and up, from
            // looking like control bytes where char is signed.
            while (m_At < m_End && *m_At != '"' && *m_At != '\\' &&
                   static_cast<unsigned char>(*m_At) >= 0x20) {
                ++m_At;
            }
            if (m_At == m_End || static_cast<unsigned char>(*m_At) < 0x20) {
                return false;
            }
            out.append(start, m_At);
            // Steps over the byte that ended the run: a quote finishes the string, and otherwise
            // it was a backslash with an escape letter due next.
            if (*m_At++ == '"') {
                return true;
            }
            if (m_At == m_End) {
                return false;
            }
            switch (*m_At++) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;
            }
            // The next run starts after the escape, so its raw letter is not copied as well.
            start = m_At;
        }
    }

    // A JSON integer within the stored range; fractions and exponents are left to the thorough reader.
    bool Count(int32_t& out) {
        SkipBlanks();
        const bool negative = m_At < m_End && *m_At == '-';
        m_At += negative ? 1 : 0;
        // At least one digit is required and leading zeros are refused: "0" and "-0" pass, while
        // "07" and a lone "-" do not.
        if (m_At == m_End || !IsDigit(*m_At) || (*m_At == '0' && m_At + 1 < m_End && IsDigit(m_At[1]))) {
            return false;
        }
        int64_t value = 0;
        for (int digits = 0; m_At < m_End && IsDigit(*m_At); ++m_At) {
            // Ten digits hold every 32-bit value, and at most 9999999999 accumulates here, so the
            // 64-bit sum cannot overflow before the range check.
            if (++digits > 10) {
                return false;
            }
            value = value * 10 + (*m_At - '0');
        }
        if (m_At < m_End && (*m_At == '.' || *m_At == 'e' || *m_At == 'E')) {
            return false;
        }
        value = negative ? -value : value;
        // The range is lopsided: 21474835 passes and 21474836 is refused, while negatives go down
        // to the 32-bit minimum because zero or less means none stored.
        if (value > kMaxStoredVotes || value < std::numeric_limits<int32_t>::min()) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipBlanks() {
        while (m_At < m_End && (*m_At == ' ' || *m_At == '\n' || *m_At == '\r' || *m_At == '\t')) {
            ++m_At;
        }
    }

    const char* m_At;
    const char* m_End;
};

// A side the card can show: not blank, and short enough to read at the card's full size.
bool Shown(const std::string& text, size_t language) {
    return text.find_first_not_of(" \t\r\n") != std::string::npos &&
           CodePointCount(text) <= MaxChoiceCodePoints(language);
}

// The four members may come in any order, but each exactly once. `key` is scratch space shared by
// the callers, overwritten here for each member.
bool ReadQuestion(Scanner& in, std::string& key, QuestionEntry& question, size_t language) {
    if (!in.Eat('{')) {
        return false;
    }
    unsigned seen = 0;
    do {
        if (!in.Text(key) || !in.Eat(':')) {
            return false;
        }
        unsigned bit = 0;
        bool ok = false;
        if (key == "choice1") {
            bit = 1;
            ok = in.Text(question.choice1) && Shown(question.choice1, language);
        } else if (key == "choice2") {
            bit = 2;
            ok = in.Text(question.choice2) && Shown(question.choice2, language);
        } else if (key == "choice1votes") {
            bit = 4;
            ok = in.Count(question.choice1votes);
        } else if (key == "choice2votes") {
            bit = 8;
            ok = in.Count(question.choice2votes);
        }
        // An unknown key leaves ok false, so it is refused along with bad values and repeated
        // keys.
        if (!ok || (seen & bit) != 0) {
            return false;
        }
        seen |= bit;
    } while (in.Eat(','));
    // 15 is 1 + 2 + 4 + 8, all four members seen; without choice2votes the sum is 7 and the
    // question is refused.
    return seen == 15 && in.Eat('}');
}

bool ReadList(Scanner& in, std::string& key, std::vector<QuestionEntry>& list, size_t language) {
    if (!in.Eat('[')) {
        return false;
    }
    // The body runs before any comma is looked for, so an empty list and a trailing comma are both
    // refused.
    do {
        QuestionEntry question;
        if (!ReadQuestion(in, key, question, language)) {
            return false;
        }
        list.push_back(std::move(question));
    } while (in.Eat(','));
    return in.Eat(']');
}

} // namespace

std::optional<LanguageLists> ReadPlainCategory(std::string_view bytes) {
    // Checked once up front, because Text copies bytes without looking at their encoding.
    if (InvalidUtf8Offset(bytes) != std::string_view::npos) {
        return std::nullopt;
    }
    Scanner in(bytes);
    std::string key;
    if (!in.Eat('{') || !in.Text(key) || key != "questions" || !in.Eat(':') || !in.Eat('{')) {
        return std::nullopt;
    }
    LanguageLists lists;
    std::array<bool, kLanguageCount> seen{};
    do {
        if (!in.Text(key) || !in.Eat(':')) {
            return std::nullopt;
        }
        // Resolved before ReadList, which reuses key for the question members.
        const int language = LanguageIndex(key);
        if (language < 0 || seen[static_cast<size_t>(language)]) {
            return std::nullopt;
        }
        seen[static_cast<size_t>(language)] = true;
        if (!ReadList(in, key, lists[static_cast<size_t>(language)], static_cast<size_t>(language))) {
            return std::nullopt;
        }
    } while (in.Eat(','));
    if (!in.Eat('}') || !in.Eat('}') || !in.AtEnd()) {
        return std::nullopt;
    }
    // Every language must be present and as long as the first: 40 questions in five languages and
    // 39 in the sixth refuse the whole file.
    for (size_t language = 0; language < kLanguageCount; ++language) {
        if (!seen[language] || lists[language].size() != lists[0].size()) {
            return std::nullopt;
        }
    }
    return lists;
}

} // namespace pellmoor
