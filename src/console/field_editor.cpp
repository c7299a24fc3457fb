/*
 * Runs one field's editing through a LineEdit and passes the outcome back through the shared
 * state. askField copies a FieldSetup into the state's FieldRequest and KeyFlags, and runField
 * raises a zero length before a FieldView runs. The FieldView builds a LineEdit from the request,
 * feeds it keys until one ends the field, draws what each outcome asks for, then writes the result
 * text and the pressed flag back. kEndKeyFlags ties each EndKey to its enable and pressed flags by
 * member pointer and is indexed by the key's value, which the static_assert checks.
 */
#include "console/field_editor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen_helpers.h"
#include "runtime/screen.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

using Flag = std::int16_t KeyFlags::*;

// Member pointers into KeyFlags, so one table serves enabling, testing and reporting for every end
// key.
struct EndKeyFlags {
  EndKey key;
  Flag enabled;
  Flag pressed;
};

// Indexed by EndKey. "+" has an enable flag of its own but reports as Enter.
constexpr std::array<EndKeyFlags, kEndKeyCount> kEndKeyFlags{{
    {EndKey::Plus, &KeyFlags::plusEnabled, &KeyFlags::enterPressed},
    {EndKey::Enter, &KeyFlags::enterEnabled, &KeyFlags::enterPressed},
    {EndKey::Esc, &KeyFlags::escEnabled, &KeyFlags::escPressed},
    {EndKey::Down, &KeyFlags::downEnabled, &KeyFlags::downPressed},
    {EndKey::Up, &KeyFlags::upEnabled, &KeyFlags::upPressed},
    {EndKey::PgUp, &KeyFlags::pgUpEnabled, &KeyFlags::pgUpPressed},
    {EndKey::PgDn, &KeyFlags::pgDnEnabled, &KeyFlags::pgDnPressed},
    {EndKey::F1, &KeyFlags::f1Enabled, &KeyFlags::f1Pressed},
    {EndKey::F2, &KeyFlags::f2Enabled, &KeyFlags::f2Pressed},
    {EndKey::F3, &KeyFlags::f3Enabled, &KeyFlags::f3Pressed},
    {EndKey::F4, &KeyFlags::f4Enabled, &KeyFlags::f4Pressed},
    {EndKey::F5, &KeyFlags::f5Enabled, &KeyFlags::f5Pressed},
    {EndKey::F6, &KeyFlags::f6Enabled, &KeyFlags::f6Pressed},
    {EndKey::F7, &KeyFlags::f7Enabled, &KeyFlags::f7Pressed},
    {EndKey::F8, &KeyFlags::f8Enabled, &KeyFlags::f8Pressed},
    {EndKey::F9, &KeyFlags::f9Enabled, &KeyFlags::f9Pressed},
    {EndKey::F10, &KeyFlags::f10Enabled, &KeyFlags::f10Pressed},
}};

// flagsOf indexes the table by the key's value, so a reordered row or an EndKey added out of place
// becomes a compile error rather than a wrong flag.
constexpr bool tableFollowsEndKeyOrder() {
  for (std::size_t i = 0; i < kEndKeyFlags.size(); ++i) {
    if (static_cast<std::size_t>(kEndKeyFlags[i].key) != i) return false;
  }
  return true;
}
static_assert(tableFollowsEndKeyOrder());

const EndKeyFlags& flagsOf(EndKey key) { return kEndKeyFlags[static_cast<std::size_t>(key)]; }

// Plus enters the set through its own enable flag, although pressing it sets enterPressed.
EndKeys enabledKeys(const KeyFlags& flags) {
  EndKeys keys;
  for (const auto& entry : kEndKeyFlags) {
    if (flags.*entry.enabled != 0) keys.add(entry.key);
  }
  return keys;
}

// Shows a LineEdit at the field request's place and keeps the key flags.
class FieldView {
 public:
  // edit_ is built from request_ and flags_, so it must stay declared after them: members are
  // initialised in declaration order.
  FieldView(Program& program, bool typingReplaces)
      : program_(program),
        request_(program.state.fieldRequest),
        flags_(program.state.keyFlags),
        screen_(program.screen()),
        edit_(static_cast<FieldClass>(request_.fieldType), request_.fieldLength, request_.fieldText,
              enabledKeys(flags_), request_.autoAccept != 0) {
    if (typingReplaces) edit_.typingReplaces();
  }

  void run() {
    // A wait draws nothing: the cursor and colours stay as they are.
    if (edit_.fieldClass() == FieldClass::WaitOnly) {
      // Keys that end nothing are ignored silently; only a Refused outcome sounds the tone.
      for (;;) {
        const LineEdit::Outcome outcome = edit_.handleKey(program_.console().waitKey());
        if (outcome.state == LineEdit::State::Ended) {
          setPressed(outcome.key, kSet);
          return;
        }
        if (outcome.state == LineEdit::State::Refused) errorTone(program_);
      }
    }
    showCursorShape();
    setReverseColours(program_);
    screen_.showCursor(true);
    redraw();
    for (;;) {
      const LineEdit::Outcome outcome = edit_.handleKey(program_.console().waitKey());
      // Set again after each key, because Insert may have toggled insert mode.
      showCursorShape();
      draw(outcome);
      if (outcome.state == LineEdit::State::Ended) {
        setPressed(outcome.key, kSet);
        finish();
        return;
      }
      if (outcome.state == LineEdit::State::Refused) {
        errorTone(program_);
        // A refused end leaves that key's pressed flag clear, so the caller never sees a key the
        // field did not accept.
        setPressed(outcome.key, kClear);
      }
      placeCursor();
    }
  }

 private:
  void setPressed(std::optional<EndKey> key, std::int16_t value) {
    if (key) flags_.*flagsOf(*key).pressed = value;
  }

  void showCursorShape() {
    screen_.setCursorShape(edit_.insertMode() ? runtime::CursorShape::Block : runtime::CursorShape::Underline);
  }

  void draw(const LineEdit::Outcome& outcome) {
    switch (outcome.draw) {
      case LineEdit::Draw::Nothing: break;
      case LineEdit::Draw::Field: redraw(); break;
      case LineEdit::Draw::Character: {
        // Field at column 75, drawnPosition 7: column 81 lies past column 80 and is not drawn.
        const int column = request_.fieldColumn + outcome.drawnPosition - 1;
        if (column > runtime::kColumns) break;
        setReverseColours(program_);
        screen_.locate(request_.fieldRow, column);
        screen_.print(std::string(1, edit_.text()[static_cast<std::size_t>(outcome.drawnPosition - 1)]));
        break;
      }
    }
  }

  void finish() {
    // With keepHighlight set, the final text is written in the reverse colours still in force. The
    // colours are made normal afterwards in either case.
    if (request_.keepHighlight == 0) setNormalColours(program_);
    screen_.showCursor(false);
    writeText();
    setNormalColours(program_);
    request_.fieldText = edit_.result();
  }

  // Fields are kept inside the screen row: whatever would pass column 80 is
  // not drawn, so a field on row 25 never scrolls the screen.
  void writeText() {
    // Field at column 76 with width 10: room is 5, so only the first 5 characters are printed.
    const int room = runtime::kColumns - request_.fieldColumn + 1;
    if (room <= 0) return;
    screen_.locate(request_.fieldRow, request_.fieldColumn);
    screen_.print(std::string_view(edit_.text()).substr(0, static_cast<std::size_t>(std::min(room, edit_.width()))));
  }

  void redraw() {
    setReverseColours(program_);
    writeText();
    placeCursor();
  }

  void placeCursor() { screen_.locate(request_.fieldRow, request_.fieldColumn + edit_.cursor() - 1); }

  Program& program_;
  FieldRequest& request_;
  KeyFlags& flags_;
  runtime::Screen& screen_;
  LineEdit edit_;
};

// The key whose pressed flag is set; "+" shows as Enter.
std::optional<EndKey> pressedKey(const KeyFlags& flags) {
  // Plus is skipped because its pressed member is enterPressed. If several flags are set, the
  // table's order decides which key is reported.
  for (const auto& entry : kEndKeyFlags) {
    if (entry.key != EndKey::Plus && flags.*entry.pressed != 0) return entry.key;
  }
  return std::nullopt;
}

}  // namespace

// A value-initialised KeyFlags has every enable and pressed flag at zero.
void resetKeyFlags(SharedState& state) {
  state.fieldRequest.autoAccept = kClear;
  state.fieldRequest.keepHighlight = kClear;
  state.keyFlags = KeyFlags{};
}

void enableKey(KeyFlags& flags, EndKey key) { flags.*flagsOf(key).enabled = kSet; }

bool pressed(const KeyFlags& flags, EndKey key) { return flags.*flagsOf(key).pressed != 0; }

namespace {

// The field request travels in the state file with a fixed layout, so the
// offer is the one option that comes beside it rather than in it.
void runField(Program& program, bool typingReplaces) {
  auto& request = program.state.fieldRequest;
  // Written back into the state, which keeps the request in line with LineEdit's own minimum width
  // of 1.
  if (request.fieldLength < 1) request.fieldLength = 1;
  FieldView(program, typingReplaces).run();
}

}  // namespace

void editField(Program& program) { runField(program, false); }

// A wait shows no field, so the request keeps the place, width and text of
// the last field shown.
FieldAnswer askField(Program& program, const FieldSetup& setup) {
  auto& request = program.state.fieldRequest;
  if (setup.fieldClass != FieldClass::WaitOnly) {
    request.fieldRow = runtime::toInt16(setup.row);
    request.fieldColumn = runtime::toInt16(setup.column);
    request.fieldLength = runtime::toInt16(setup.length);
  }
  request.fieldType = static_cast<std::int16_t>(setup.fieldClass);
  resetKeyFlags(program.state);
  // Keys not named in the setup stay disabled after the reset above.
  for (const auto& entry : kEndKeyFlags) {
    if (setup.keys.contains(entry.key)) enableKey(program.state.keyFlags, entry.key);
  }
  if (setup.autoAccept) request.autoAccept = kSet;
  if (setup.keepHighlight) request.keepHighlight = kSet;
  if (setup.fieldClass != FieldClass::WaitOnly) request.fieldText = setup.text;
  runField(program, setup.typingReplaces);
  // A WaitOnly run never calls finish, so fieldText still holds the last shown field's text.
  return {request.fieldText, pressedKey(program.state.keyFlags)};
}

}  // namespace poolsheets
