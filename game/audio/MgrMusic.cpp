/*
 * Plays sound effects from a dictionary of clips that a coroutine fills one by one after start.
 * SoundPlayShot looks the clip up by name and puts it either on one shared source, which a newer
 * play takes over, or on a child object that lives for the clip's length. A name not yet loaded
 * stays silent. The list of child objects may hold dead entries, so the methods prune it with
 * DropFinishedShots before they dereference it.
 */
#include "game/audio/MgrMusic.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/audio/AudioClips.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(MgrMusic) {
    r.Instance(&MgrMusic::Instance);
    r.ReadOnly("clips", &MgrMusic::LoadedClipNames);
    r.ReadOnly("isPlayClip", &MgrMusic::isPlayClip);
    r.ReadOnly("isPlayBGM", &MgrMusic::isPlayBGM);
    r.ReadOnly("soundingShots", &MgrMusic::SoundingShots);
    r.Method("SoundPlayShot", &MgrMusic::SoundPlayShot);
    r.Method("PauseClip", &MgrMusic::PauseClip);
}

MgrMusic* MgrMusic::Instance() {
    // Awake fills instance_ during AddComponent, so the return below already finds the new
    // manager.
    if (!instance_) GameObject::Create("MgrMusic")->AddComponent<MgrMusic>();
    return instance_.Get();
}

const std::vector<std::string>& MgrMusic::PreloadClipNames() {
    // The last three are played by name too (headbutt hits, the fist pickup, button clicks), so
    // they are loaded with the rest rather than left silent.
    static const std::vector<std::string> names = {
        "Clip_Attack",  "Clip_FallIntoWater", "Clip_WeaponAttack", "Clip_JumpKickOnHit", "Clip_JumpKick",
        "Clip_Running", "Clip_Swimming",      "Clip_Throw",        "Clip_PunchOnHit",    "Clip_PanOnHit",
        "Clip_HeadButt", "Clip_HammerKick",   "Clip_Click",
    };
    return names;
}

void MgrMusic::Awake() {
    if (instance_) {
        // A second manager removes its whole object, not just this component, and leaves instance_
        // on the first.
        World::Current().Destroy(gameObject());
        return;
    }
    instance_ = this;
    gameObject()->DontDestroyOnLoad();
}

void MgrMusic::Start() {
    // The test keeps a duplicate that awaits destruction from loading the clips again.
    if (instance_ == this) StartRoutine(Preload());
}

Routine MgrMusic::Preload() {
    for (const std::string& name : PreloadClipNames()) {
        auto load = LoadAudioClip(name);
        // Waiting here loads the clips one after another; a failed one is skipped and the rest
        // still load.
        co_await load;
        if (load->Succeeded()) AddClip(load->Result());
    }
}

bool MgrMusic::isPlayClip() const { return SoundSwitchOn(); }
bool MgrMusic::isPlayBGM() const { return MusicSwitchOn(); }

AudioSource* MgrMusic::ShotSource() {
    if (!ShotAudioSource2D) ShotAudioSource2D = GameObject::Create("SoundClip Shot", transform())->AddComponent<AudioSource>();
    return ShotAudioSource2D.Get();
}

void MgrMusic::SoundPlayShot(const std::string& name, PlayType type, float volume) {
    if (!isPlayClip()) return;
    if (type == PlayType::Normal) {
        if (auto clip = GetAudioClip(name)) PlayClipByShot(clip, volume, 0);
        return;
    }
    // Pruning comes first because the Unique test reads the names of the held objects. Holders
    // carry the clip's name, so a Single "Clip_Throw" still held also blocks a Unique
    // "Clip_Throw".
    DropFinishedShots();
    if (type == PlayType::Unique &&
        std::any_of(cacheClips.begin(), cacheClips.end(), [&](const Ref<GameObject>& o) { return o->name == name; }))
        return;
    auto clip = GetAudioClip(name);
    if (!clip) return;
    GameObject* holder = GameObject::Create(name, transform());
    auto* source = holder->AddComponent<AudioSource>();
    source->SetVolume(volume);
    source->clip = clip;
    source->Play();
    cacheClips.emplace_back(holder);
    StartRoutine(DestroyAfter(holder, clip->length()));
}

void MgrMusic::PlayClipByShot(const std::shared_ptr<const AudioClip>& clip, float volume, float) {
    // The switch is tested here too, because PlaySound calls this directly once its load finishes.
    if (!clip || !isPlayClip()) return;
    AudioSource* source = ShotSource();
    if (source->clip) source->Stop();
    source->pitch = 1;
    source->SetVolume(volume);
    source->clip = clip;
    source->Play();
}

void MgrMusic::PauseClip(const std::string& name) {
    if (ShotAudioSource2D && ShotAudioSource2D->clip && ShotAudioSource2D->clip->name() == name) ShotAudioSource2D->Stop();
}

void MgrMusic::AddClip(const std::shared_ptr<const AudioClip>& clip) {
    // emplace keeps the first clip stored under a name; a later one with the same name is ignored.
    if (clip) _audioClipDic.emplace(clip->name(), clip);
}

std::shared_ptr<const AudioClip> MgrMusic::GetAudioClip(const std::string& name) const {
    auto it = _audioClipDic.find(name);
    return it != _audioClipDic.end() ? it->second : nullptr;
}

void MgrMusic::StopShots() {
    if (ShotAudioSource2D) ShotAudioSource2D->Stop();
    DropFinishedShots();
    for (const Ref<GameObject>& o : cacheClips)
        if (auto* source = o->GetComponent<AudioSource>()) source->Stop();
}

void MgrMusic::DropFinishedShots() {
    std::erase_if(cacheClips, [](const Ref<GameObject>& o) { return !o || o->destroyPending(); });
}

std::vector<std::string> MgrMusic::LoadedClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : _audioClipDic) names.push_back(name);
    return names;
}

int MgrMusic::SoundingShots() {
    DropFinishedShots();
    // The shared source adds at most one; with two Single plays still sounding as well, the total
    // is 3.
    int count = ShotAudioSource2D && ShotAudioSource2D->isPlaying() ? 1 : 0;
    for (const Ref<GameObject>& o : cacheClips)
        if (auto* source = o->GetComponent<AudioSource>(); source && source->isPlaying()) ++count;
    return count;
}

Routine MgrMusic::DestroyAfter(Ref<GameObject> object, float seconds) {
    co_await WaitForSeconds{seconds};
    if (object) World::Current().Destroy(object.Get());
}

}  // namespace knockabout
