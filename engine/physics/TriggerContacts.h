#pragma once
// TriggerContacts: the begin / end bookkeeping of trigger contacts, shared by the 3D and 2D worlds.
//
// After each step the world hands in the pairs it found overlapping; Update() compares them with
// the contacts so far and delivers, from its own buffers, first every exit, then every enter, each
// in key order (the colliders' creation orders). A contact's callbacks go to every live component
// of both colliders' objects, and of each side's rigid-body object where that is another object
// (remembered at the enter, so the exit reaches the same objects). Components get the calls
// whatever their own enabled switch, as trigger messages always have.
//
// Callbacks may disable, destroy or create anything: every call first checks that both colliders
// are alive and, for an enter, that the contact still exists; a collider disabled meanwhile has
// ended its contacts through Remove(), which delivers their exits at once. An exit goes only to
// the sides its enter reached: an enter cut short by its own callbacks is not delivered further,
// and a side that never heard it hears no exit. No allocation once the buffers have grown.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine {

template <class C>
struct TriggerContact {
    uint64_t key = 0;  // (creation order of a) << 32 | creation order of b
    C* a = nullptr;    // the collider created first
    C* b = nullptr;
    ObjectId aId, bId;
    GameObject* aBody = nullptr;  // a's rigid body's object when it is not a's own object
    GameObject* bBody = nullptr;
    ObjectId aBodyId, bBodyId;
    uint8_t reached = 0;   // sides the enter has reached (a first, then b): 0, 1 or 2
};

// Traits: static void Enter(Component& receiver, C& other) and static void Exit(Component&, C&).
// C keeps a RegistrySlot named _slot (its contact count lives there) and befriends this class.
template <class C, class Traits>
class TriggerContacts {
public:
    using Contact = TriggerContact<C>;

    static uint64_t KeyOf(uint32_t lowerOrder, uint32_t higherOrder) {
        return (uint64_t(lowerOrder) << 32) | uint64_t(higherOrder);
    }

    // The overlapping pairs of this step, in any order, each pair once.
    void ClearFound() { _found.clear(); }
    void AddFound(const Contact& contact) { _found.push_back(contact); }

    // Compares the pairs found with the contacts so far, then delivers the exits and the enters.
    void Update() {
        std::sort(_found.begin(), _found.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
        _merged.clear();
        _exits.clear();
        _enters.clear();
        size_t i = 0, j = 0;
        while (i < _contacts.size() || j < _found.size()) {
            if (j == _found.size() || (i < _contacts.size() && _contacts[i].key < _found[j].key)) {
                const Contact& ended = _contacts[i++];
                --ended.a->_slot.contacts;
                --ended.b->_slot.contacts;
                if (ended.reached) _exits.push_back(ended);
            } else if (i == _contacts.size() || _found[j].key < _contacts[i].key) {
                Contact contact = _found[j++];
                contact.reached = 0;
                ++contact.a->_slot.contacts;
                ++contact.b->_slot.contacts;
                _merged.push_back(contact);
                _enters.push_back(contact);
            } else {
                _merged.push_back(_contacts[i++]);
                ++j;
            }
        }
        _contacts.swap(_merged);
        for (const Contact& contact : _exits) DeliverExit(contact);
        for (const Contact& contact : _enters) DeliverEnter(contact);
    }

    // Ends every contact of collider now (it is being disabled or destroyed), delivering the exits
    // of those whose enter was delivered, unless deliver is false. Safe inside callbacks, nested too.
    void Remove(C& collider, bool deliver = true) {
        // Scene unloads remove every collider: most have nothing to end.
        if (collider._slot.contacts == 0) return;
        collider._slot.contacts = 0;
        if (_removedDepth == _removed.size()) _removed.emplace_back();
        std::vector<Contact>& ended = _removed[_removedDepth];
        ended.clear();
        size_t kept = 0;
        for (size_t i = 0; i < _contacts.size(); ++i) {
            const Contact& contact = _contacts[i];
            if (contact.a == &collider || contact.b == &collider) {
                --(contact.a == &collider ? contact.b : contact.a)->_slot.contacts;
                if (contact.reached) ended.push_back(contact);
            } else {
                _contacts[kept++] = contact;
            }
        }
        _contacts.resize(kept);
        if (!deliver) return;
        ++_removedDepth;
        for (const Contact& contact : ended) DeliverExit(contact);
        --_removedDepth;
    }


    int Count() const { return int(_contacts.size()); }
    const std::vector<Contact>& Contacts() const { return _contacts; }

private:
    Contact* Find(uint64_t key) {
        auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                                   [](const Contact& contact, uint64_t k) { return contact.key < k; });
        return it != _contacts.end() && it->key == key ? &*it : nullptr;
    }

    // Calls call(component) on every live component of object while valid() holds; false once it fails.
    template <class Valid, class Call>
    static bool SendToObject(GameObject& object, Valid& valid, Call&& call) {
        // By index over the count at the start: a callback may add components.
        const size_t count = object.Components().size();
        for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
            if (!valid()) return false;
            Component& component = *object.Components()[i];
            if (component.IsAlive()) call(component);
        }
        return true;
    }

    template <class Valid, class Call>
    static bool SendToSide(C& self, GameObject* body, ObjectId bodyId, Valid& valid, Call&& call) {
        if (!SendToObject(self.GetGameObject(), valid, call)) return false;
        if (body && ObjectTable::IsAlive(bodyId)) return SendToObject(*body, valid, call);
        return true;
    }

    void DeliverExit(const Contact& c) {
        auto valid = [&] { return ObjectTable::IsAlive(c.aId) && ObjectTable::IsAlive(c.bId); };
        if (!SendToSide(*c.a, c.aBody, c.aBodyId, valid, [&](Component& r) { Traits::Exit(r, *c.b); })) return;
        if (c.reached < 2) return;
        SendToSide(*c.b, c.bBody, c.bBodyId, valid, [&](Component& r) { Traits::Exit(r, *c.a); });
    }

    void DeliverEnter(const Contact& c) {
        Contact* live = Find(c.key);
        if (!live || live->reached) return;
        live->reached = 1;
        auto valid = [&] { return ObjectTable::IsAlive(c.aId) && ObjectTable::IsAlive(c.bId) && Find(c.key); };
        if (!SendToSide(*c.a, c.aBody, c.aBodyId, valid, [&](Component& r) { Traits::Enter(r, *c.b); })) return;
        // Look it up again: the callbacks may have moved the contacts about.
        live = Find(c.key);
        if (!live) return;
        live->reached = 2;
        SendToSide(*c.b, c.bBody, c.bBodyId, valid, [&](Component& r) { Traits::Enter(r, *c.a); });
    }

    std::vector<Contact> _contacts;  // sorted by key
    std::vector<Contact> _found, _merged, _exits, _enters;
    // One buffer per nesting level of Remove; a deque keeps references stable as it grows.
    std::deque<std::vector<Contact>> _removed;
    size_t _removedDepth = 0;
};

}  // namespace Engine
