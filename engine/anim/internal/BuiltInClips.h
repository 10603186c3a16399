#pragma once
// The game's built-in clips, registered into the clip library on its first use:
//   characters (humanoid rig): idle, walk, punch, fall, cheer, clap, wrapped (struggling while
//     tape goes on), bound_head, bound_hands, bound_legs, twist
//   hands (the two gloves, hand_l / hand_r): hands_idle, tape (the taping motion)
//   UI and props (the object's scale and the alpha value): ui_hidden, ui_shown, fade_in,
//     fade_out, ui_death (the boss bar), shrink
// Loop defaults: idle, walk, cheer, clap, wrapped, the bound_* reactions, hands_idle, ui_hidden and
// ui_shown loop; the others play once and hold their last pose.

namespace Engine {

class ClipLibrary;

void RegisterBuiltInClips(ClipLibrary& library);

}  // namespace Engine
