#pragma once
#include <cstdint>

struct GameObject;

// The action machine every job runs once a frame, after the movement steps and before the
// animation step. The jobs share one shape and differ only in what this form names.
struct JobMachineForm {
    enum class Friction {
        ByMoveState, // walking every third frame, dashing every fourth, else every fifth but in the air
        EveryFifthOnly, // every fifth frame, but in the air
    };
    enum class Combo {
        Branches, // the strong and weak branches, then the next stage of the same row
        BranchesThenRestart, // as Branches; a stage that goes on starts its time again
        SameRowOnly, // only the next stage of the same row; no branch into other attacks
    };
    // Before the jump cancel of a ground attack.
    void (*preStep)(GameObject* p) = nullptr;
    bool attackSounds = true; // the swing sounds and lunges of the attack step
    Friction friction = Friction::ByMoveState;
    Combo combo = Combo::Branches;
    // After the hurt sequence (action 13).
    void (*hurtExtras)(GameObject* p) = nullptr;
    // The job's skills, actions 14-17.
    void (*skills)(GameObject* p) = nullptr;
};

void RunActionMachine(GameObject* p, const JobMachineForm& form);

// The ground attacks cancel into a jump, the attacks step, a skill may replace the attack and the
// buttons latched during a stage chain the next; exposed for the jobs that add to it.
void RunAttackStep(GameObject* p, const JobMachineForm& form);

void UpdateSordman(GameObject* p);
void UpdateThief(GameObject* p);
