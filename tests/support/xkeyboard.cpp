/*
 * Turns characters and key symbols into key codes of the current layout and sends them as fake
 * presses and releases. open() reads the keyboard mapping once, and find() searches that copy from
 * then on, so the layout must be set before open() and a later change goes unnoticed. type() goes
 * through press() for each character, and press() ends with a round trip to the server.
 */
#include "support/xkeyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace testsupport {

namespace {
constexpr uint32_t kShiftL = 0xffe1;
constexpr uint32_t kControlL = 0xffe3;
} // namespace

std::unique_ptr<XKeyboard> XKeyboard::open(QString* why, const QString& display)
{
    // Owned from the start, so each early return below also closes the connection.
    std::unique_ptr<XKeyboard> k(new XKeyboard);
    k->m_c = xcb_connect(display.isEmpty() ? nullptr : display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(k->m_c)) {
        *why = QStringLiteral("no X display");
        return nullptr;
    }
    // This reply belongs to xcb's own cache and must not be freed, unlike the mapping below.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(k->m_c, &xcb_test_id);
    if (!ext || !ext->present) {
        *why = QStringLiteral("the X server has no test extension");
        return nullptr;
    }
    const xcb_setup_t* setup = xcb_get_setup(k->m_c);
    k->m_minCode = setup->min_keycode;
    const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        k->m_c, xcb_get_keyboard_mapping(k->m_c, setup->min_keycode, count), nullptr);
    if (!map) {
        *why = QStringLiteral("the X server gives no keyboard mapping");
        return nullptr;
    }
    k->m_perCode = map->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    // One flat table with m_perCode symbols for each key code, beginning at m_minCode.
    k->m_map.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
    free(map);
    Key shift, control;
    if (!k->find(kShiftL, &shift) || !k->find(kControlL, &control)) {
        *why = QStringLiteral("the keyboard has no Shift or Control key");
        return nullptr;
    }
    k->m_shift = shift.code;
    k->m_control = control.code;
    return k;
}

XKeyboard::~XKeyboard()
{
    if (m_c)
        xcb_disconnect(m_c);
}

uint32_t XKeyboard::keysymOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0xff)
        return u;
    return 0x1000000u | u;
}

// The first key whose plain or shifted level gives the symbol (the first group of the layout).
bool XKeyboard::find(uint32_t keysym, Key* key) const
{
    if (m_perCode == 0)
        return false;
    // Levels form the outer loop so that a key giving the symbol plainly wins over one needing
    // Shift. With 7 symbols per code and a least code of 8, a match at index 211 (30 * 7 + 1) is
    // code 38 with Shift.
    for (int level = 0; level < 2 && level < m_perCode; ++level)
        for (size_t i = 0; i * m_perCode < m_map.size(); ++i)
            if (m_map[i * m_perCode + level] == keysym) {
                key->code = uint8_t(m_minCode + i);
                key->shift = level == 1;
                return true;
            }
    return false;
}

// Only queues the request; sync() sends it on and waits.
void XKeyboard::fake(uint8_t type, uint8_t code)
{
    xcb_test_fake_input(m_c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

// The server has taken the presses once it answers a later request; the program then finds
// them on its own connection ahead of anything the server sends it afterwards.
void XKeyboard::sync()
{
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

bool XKeyboard::press(uint32_t keysym, unsigned modifiers)
{
    Key key;
    // Looked up before anything is pressed, so a missing symbol leaves no modifier held down.
    if (!find(keysym, &key))
        return false;
    // Shift is pressed once, whether the layout, the caller or both ask for it.
    const bool shift = key.shift || (modifiers & Shift);
    if (modifiers & Control)
        fake(XCB_KEY_PRESS, m_control);
    if (shift)
        fake(XCB_KEY_PRESS, m_shift);
    fake(XCB_KEY_PRESS, key.code);
    fake(XCB_KEY_RELEASE, key.code);
    if (shift)
        fake(XCB_KEY_RELEASE, m_shift);
    if (modifiers & Control)
        fake(XCB_KEY_RELEASE, m_control);
    sync();
    return true;
}

bool XKeyboard::type(const QString& text)
{
    // Characters before the failing one have already been typed; an empty text succeeds.
    for (const QChar c : text)
        if (!press(keysymOf(c)))
            return false;
    return true;
}

} // namespace testsupport
