#pragma once
// The features that follow the session (recording, replay, the history, the tuning guide) add
// themselves here and hear when a session starts running and when it ends, by the operator or
// lost, so that no feature edits another's wiring to be told. GUI thread only.
#include <algorithm>
#include <vector>

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void SessionRunning(bool running) = 0;
};

class SessionObservers {
public:
    // Told in the order they were added.
    void Add(SessionObserver& observer) { m_observers.push_back(&observer); }
    void Remove(SessionObserver& observer)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &observer), m_observers.end());
    }
    void Notify(bool running) const
    {
        // An observer told may remove itself or another (a closing dialog): the ones removed meanwhile
        // are not told.
        const std::vector<SessionObserver*> observers = m_observers;
        for (SessionObserver* observer : observers) {
            if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
                observer->SessionRunning(running);
        }
    }

private:
    std::vector<SessionObserver*> m_observers;
};
