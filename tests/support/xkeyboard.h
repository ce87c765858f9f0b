// Key presses as a keyboard makes them: through the X server's test extension, so the
// server gives them the time of a user's input and delivers them to the window that has
// the keyboard (as the window manager decided), not to a widget picked by the caller.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace testsupport {

class XKeyboard {
public:
    // The keyboard of the X display (DISPLAY when none is named); null (with `why`) without one.
    static std::unique_ptr<XKeyboard> open(QString* why, const QString& display = {});
    ~XKeyboard();

    enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2 };

    // One key by its X key symbol, with the modifiers held; false when the layout has no key for it.
    bool press(uint32_t keysym, unsigned modifiers = NoModifier);
    // Each character by the key (and Shift) the current layout gives it; false at the first
    // character the layout has no key for.
    bool type(const QString& text);

    // The key symbol of a character (Latin-1 directly, the rest as Unicode key symbols).
    static uint32_t keysymOf(QChar c);

private:
    XKeyboard() = default;
    struct Key {
        uint8_t code = 0;
        bool shift = false;
    };
    bool find(uint32_t keysym, Key* key) const;
    void fake(uint8_t type, uint8_t code);
    void sync();

    xcb_connection_t* m_c = nullptr;
    uint8_t m_minCode = 0;
    uint8_t m_perCode = 0;
    std::vector<uint32_t> m_map;
    uint8_t m_shift = 0, m_control = 0;
};

} // namespace testsupport
