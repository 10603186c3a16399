/*
 * Advances the 2D simulation one step at a time. Bodies move first, then each collider's shape,
 * bounds and body are copied into arrays that share the collider list's indices, and the grid's
 * pairs are filtered down to trigger contacts. FindContacts reads the arrays that the world's Sync
 * fills, so it needs that call before it and an unchanged collider list in between.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

PhysicsWorld2D::PhysicsWorld2D() = default;
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
    _colliders.Remove(collider);
    _contacts.Remove(collider);
}

void PhysicsWorld2D::ForgetCollider(Collider2D& collider) {
    _colliders.Remove(collider);
    _contacts.Remove(collider, false);
}

void PhysicsWorld2D::AddBody(Rigidbody2D& body) {
    _bodies.Add(body);
    // Changes on removal as well, so a reader that kept an earlier epoch can tell that the set of
    // bodies is no longer the same.
    ++_bodyEpoch;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& body) {
    _bodies.Remove(body);
    ++_bodyEpoch;
}

void PhysicsWorld2D::Step(float deltaTime) {
    _bodies.Sync();
    Integrate(deltaTime);
    Sync();
    FindContacts();
    _contacts.Update();
}

void PhysicsWorld2D::Integrate(float deltaTime) {
    for (Rigidbody2D* body : _bodies.Items()) {
        // SetVelocity accepts a velocity on a static body, so the type has to be checked here to
        // keep it in place.
        if (!body || !body->_simulated || body->_bodyType == RigidbodyType2D::Static) continue;
        // Velocity changes before position, so this step's gravity already moves the body: from
        // rest with gravity -9.81, scale 1 and 0.02 s, y velocity becomes -0.1962 and y drops by
        // 0.003924.
        if (body->_bodyType == RigidbodyType2D::Dynamic) body->_velocity += _gravity * body->_gravityScale * deltaTime;
        // A body at rest is not written back: its transform keeps exactly what it was given.
        if (body->_velocity == Vector2(0)) continue;
        Transform& t = body->GetTransform();
        t.SetPosition(t.Position() + Vector3(body->_velocity * deltaTime, 0.0f));
    }
}

void PhysicsWorld2D::Sync() {
    _colliders.Sync();
    const std::vector<Collider2D*>& items = _colliders.Items();
    const size_t count = items.size();
    _shapes.resize(count);
    _bounds.resize(count);
    _bodyOf.resize(count);
    _takesPart.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Rigidbody2D* body = items[i]->AttachedRigidbody();
        _bodyOf[i] = body;
        // A collider without a body takes part. One whose body is not simulated keeps its index,
        // so the arrays stay aligned, and is skipped when pairs are examined.
        _takesPart[i] = !body || body->_simulated;
        _shapes[i] = items[i]->WorldShape();
        _bounds[i] = Geometry::BoundsOf(_shapes[i]);
    }
    _grid.Build(_bounds);
}

void PhysicsWorld2D::FindContacts() {
    const std::vector<Collider2D*>& items = _colliders.Items();
    _contacts.ClearFound();
    // Pairs with a trigger that takes part on at least one side, from the items sharing a cell.
    const auto wanted = [&](int i) { return items[size_t(i)]->_isTrigger && _takesPart[size_t(i)]; };
    _grid.ForEachPair(wanted, [&](int lower, int higher) {
        const size_t i = size_t(lower), j = size_t(higher);
        // The wanted test vouches for the trigger side only; the other collider may belong to a
        // body that is not simulated.
        if (!_takesPart[i] || !_takesPart[j]) return;
        const Rigidbody2D* bodyI = _bodyOf[i];
        const Rigidbody2D* bodyJ = _bodyOf[j];
        // Two colliders without bodies make no contact, nor do two that belong to the same body.
        if ((!bodyI && !bodyJ) || bodyI == bodyJ) return;
        if (!Geometry::Overlap(_shapes[i], _shapes[j])) return;
        Contacts::Contact contact;
        contact.a = items[i];
        contact.b = items[j];
        contact.key = Contacts::KeyOf(contact.a->_slot.order, contact.b->_slot.order);
        contact.aId = contact.a->Id();
        contact.bId = contact.b->Id();
        auto bodyObject = [](const Collider2D& collider, const Rigidbody2D* body, GameObject*& object, ObjectId& id) {
            // The body's object is recorded only when it differs from the collider's own, as with
            // a collider on a child of the body.
            if (!body || &body->GetGameObject() == &collider.GetGameObject()) return;
            object = &body->GetGameObject();
            id = object->Id();
        };
        bodyObject(*contact.a, _bodyOf[i], contact.aBody, contact.aBodyId);
        bodyObject(*contact.b, _bodyOf[j], contact.bBody, contact.bBodyId);
        _contacts.AddFound(contact);
    });
}

}  // namespace Engine
