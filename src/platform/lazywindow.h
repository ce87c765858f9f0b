#pragma once
// A window made the first time it is wanted instead of at the start: most runs never open the
// search, the year overview or the cash book, and each costs its widgets. An installer gives the
// builder (which makes and wires the window exactly as it would have at the start) and says which
// signal of its controller may open it (`buildWhen`); other libraries add what they wire to the
// window with `whenBuilt`, which runs at once when it is there already. Whoever asks for the
// window itself (`get()`, `->`) has it built then. Copies share one window.
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace selvano {

template <class W>
class LazyWindow {
public:
    LazyWindow() = default;
    explicit LazyWindow(std::function<W*()> build) : m_state(std::make_shared<State>()) { m_state->build = std::move(build); }

    // The window, built now if it is not yet. Null only without a builder.
    W* get() const
    {
        if (!m_state)
            return nullptr;
        if (!m_state->built && m_state->build && !m_state->building) {
            m_state->building = true;
            W* const window = m_state->build();
            m_state->window = window;
            m_state->guard = window;
            m_state->building = false;
            m_state->built = true;
            for (const QMetaObject::Connection& c : m_state->triggers)
                QObject::disconnect(c);
            m_state->triggers.clear();
            // Run in the order given; a step may add another.
            for (size_t i = 0; i < m_state->whenBuilt.size(); ++i)
                m_state->whenBuilt[i](window);
            m_state->whenBuilt.clear();
        }
        return m_state->alive();
    }
    W* operator->() const { return get(); }
    // The window if it was built, without building it.
    W* ifBuilt() const { return m_state ? m_state->alive() : nullptr; }
    bool isBuilt() const { return m_state && m_state->built; }
    explicit operator bool() const { return m_state && (m_state->window || m_state->build); }

    // Deletes the window (one without a parent, which nothing else deletes) and builds none after.
    void reset() const
    {
        if (!m_state)
            return;
        for (const QMetaObject::Connection& c : m_state->triggers)
            QObject::disconnect(c);
        m_state->triggers.clear();
        m_state->build = nullptr;
        m_state->built = true;
        m_state->whenBuilt.clear();
        delete m_state->alive();
        m_state->window = nullptr;
    }

    // Runs `step` with the window once it is built (at once when it is).
    void whenBuilt(std::function<void(W*)> step) const
    {
        if (!m_state || !step)
            return;
        if (m_state->built) {
            if (W* window = m_state->alive())
                step(window);
            return;
        }
        m_state->whenBuilt.push_back(std::move(step));
    }

    // Builds the window when `sender` emits `signal` (one of several, when called again) and
    // `wanted()` says it is to be shown. The window reads its controller's state as it is made,
    // so it shows what that emission told.
    // A window connected to that very signal misses the emission it was made in (a slot connected
    // during an emission is not called by it): `again` then does for the new window what its own
    // slot does for that signal, after every `whenBuilt` step has run. Nothing else hears the
    // signal twice.
    template <class Sender, class Signal>
    void buildWhen(Sender* sender, Signal signal, std::function<bool()> wanted, std::function<void(W*)> again = {}) const
    {
        if (!m_state || !sender)
            return;
        const std::weak_ptr<State> weak = m_state;
        const auto trigger = [weak, wanted = std::move(wanted), again = std::move(again)] {
            const std::shared_ptr<State> state = weak.lock();
            if (!state || state->built || (wanted && !wanted()))
                return;
            W* const window = LazyWindow<W>(state).get();
            if (window && again)
                again(window);
        };
        m_state->triggers.push_back(QObject::connect(sender, signal, sender, trigger));
    }

private:
    struct State {
        std::function<W*()> build;
        W* window = nullptr;
        QPointer<QObject> guard; // the window's deletion clears it
        W* alive() const { return guard ? window : nullptr; }
        bool built = false;
        bool building = false;
        std::vector<std::function<void(W*)>> whenBuilt;
        std::vector<QMetaObject::Connection> triggers;
    };
    explicit LazyWindow(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};

} // namespace selvano
