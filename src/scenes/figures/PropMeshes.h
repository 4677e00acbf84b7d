#pragma once
// Low-poly meshes of the things a level holds and the kit shows: the weapon of every stuff code
// (as held in first person and as a pickup lying in the world), cartridge boxes, grenades, mines,
// barrels, the survivor supplies, bullets and the short-lived effects. Each mesh is built once and
// shared; sizes are in metres, a prop stands on its origin, a held weapon points along +Z with its
// grip at the origin.

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace forgeon::scenes {

enum class WeaponView { Held, Pickup };

// Any stuff code of the catalogue (0..13, 1000..1002); an unknown code gets a plain crate.
engine::SharedMesh weaponMesh(int stuffCode, WeaponView view);
// Whether the code has a model of its own.
bool hasWeaponMesh(int stuffCode);
// The cartridges of a weapon (its stuff code; -1 = a generic ammunition box).
engine::SharedMesh cartridgeBoxMesh(int stuffCode = -1);
engine::SharedMesh grenadeMesh();
engine::SharedMesh mineMesh();
engine::SharedMesh barrelMesh();
engine::SharedMesh foodMesh();
engine::SharedMesh waterMesh();
engine::SharedMesh bulletMesh();
engine::SharedMesh muzzleFlashMesh();
engine::SharedMesh bloodPuffMesh();
engine::SharedMesh dustPuffMesh();
engine::SharedMesh explosionMesh();

// A MeshRenderer of kind Custom drawing `mesh` on the object.
engine::MeshRenderer& addMeshRenderer(engine::GameObject& object, engine::SharedMesh mesh);

}  // namespace forgeon::scenes
