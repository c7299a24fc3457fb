#include "state/team_abbreviations.h"

#include <algorithm>
#include <map>
#include <set>

#include "runtime/cp437.h"
#include "state/schedule.h"

namespace poolsheets {

namespace {

// A word this short is an abbreviation already ("NY", "LA", "ST").
constexpr std::size_t kWholeWord = 2;
// One letter cannot tell a week's teams apart.
constexpr std::size_t kNarrowest = 2;
// Numbered fall-backs: far more than the 36 teams a week can hold.
constexpr int kMostNumbers = 999;

// Letters and digits make the words; a blank, a dash or a slash parts them,
// and other marks (a dot, an apostrophe) are dropped.
bool isNameCharacter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

std::vector<std::string> wordsOf(const std::string& name) {
  std::vector<std::string> words(1);
  for (const char byte : name) {
    const auto c = static_cast<unsigned char>(byte);
    if (isNameCharacter(c)) {
      words.back() += static_cast<char>(runtime::cp437UpperCase(c));
    } else if (!words.back().empty() && (c == ' ' || c == '-' || c == '/')) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

std::string cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

std::string usualAbbreviation(const std::vector<std::string>& words, std::size_t width) {
  if (words.empty()) return {};
  if (words.size() == 1) return cut(words.front(), width);
  std::string text;
  for (const std::string& word : words) text += word.size() <= kWholeWord ? word : word.substr(0, 1);
  return cut(text, width);
}

// Offers the abbreviations the name may take, the usual one first, until
// `take` accepts one; true when one was accepted.
template <class Take>
bool offerCandidates(const std::vector<std::string>& words, std::size_t width, Take take) {
  if (take(usualAbbreviation(words, width))) return true;
  std::string initials, letters;
  for (const std::string& word : words) {
    initials += word.front();
    letters += word;
  }
  if (words.size() > 1 && take(cut(initials, width))) return true;
  // Letters of the name in their order, those with its first letter first.
  const std::size_t n = letters.size();
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) {
      if (width == kNarrowest) {
        if (take(std::string{letters[a], letters[b]})) return true;
        continue;
      }
      for (std::size_t c = b + 1; c < n; ++c)
        if (take(std::string{letters[a], letters[b], letters[c]})) return true;
    }
  }
  if (!letters.empty()) {
    for (int number = 2; number <= kMostNumbers; ++number) {
      const std::string numbered = letters.front() + std::to_string(number);
      if (numbered.size() > width) break;
      if (take(numbered)) return true;
    }
  }
  for (int number = 1; number <= kMostNumbers; ++number) {
    const std::string numbered = std::to_string(number);
    if (numbered.size() > width) break;
    if (take(numbered)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> teamAbbreviations(const std::vector<std::string>& names, std::size_t width) {
  width = std::clamp<std::size_t>(width, kNarrowest, kTeamAbbreviationWidth);
  std::vector<std::string> distinct;
  for (const std::string& name : names)
    if (!name.empty() && std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);

  std::vector<std::vector<std::string>> words;
  std::vector<std::string> usual;
  std::map<std::string, int> usualCount;
  for (const std::string& name : distinct) {
    words.push_back(wordsOf(name));
    usual.push_back(usualAbbreviation(words.back(), width));
    ++usualCount[usual.back()];
  }
  // A name whose usual abbreviation is its own keeps it, whatever comes
  // before it; the names that share one take turns in the list's order.
  std::map<std::string, std::string> chosen;
  std::set<std::string> taken;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    if (!usual[i].empty() && usualCount[usual[i]] == 1) {
      chosen[distinct[i]] = usual[i];
      taken.insert(usual[i]);
    }
  }
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    if (chosen.contains(distinct[i])) continue;
    offerCandidates(words[i], width, [&](const std::string& candidate) {
      if (candidate.empty() || !taken.insert(candidate).second) return false;
      chosen[distinct[i]] = candidate;
      return true;
    });
  }
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(name.empty() ? std::string() : chosen[name]);
  return out;
}

std::vector<GameAbbreviations> weekTeamAbbreviations(const SharedState& state, int week, std::size_t width) {
  const int games = gamesInWeek(state, week);
  std::vector<std::string> names;
  for (int g = 1; g <= games; ++g) {
    names.push_back(awayTeamName(state, week, g));
    names.push_back(homeTeamName(state, week, g));
  }
  const std::vector<std::string> short_ = teamAbbreviations(names, width);
  std::vector<GameAbbreviations> out;
  for (std::size_t i = 0; i + 1 < short_.size(); i += 2) out.push_back({short_[i], short_[i + 1]});
  return out;
}

}  // namespace poolsheets
