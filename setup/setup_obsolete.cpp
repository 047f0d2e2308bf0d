// The obsolete-file names, generated from compact tables, and SetupVARN::RemoveObsoleteFiles.
#include <cstdio>
#include "setup/setup_obsolete.h"
#include "setup/setup_varn.h"
#include "util/delfile.h"

namespace {

// A bare name is a model (".obj", then ".mtl"); a name with an extension is a single file.
const char* const ProbeAndOrganModels[] = {
    "convex_probe", "convex_probe_haz", "convex_probe_paleta", "transvaginal_probe", "transvaginal_probe_nodisc",
    "transvaginal_probe_nodisc_haz", "linear_probe", "volumetric_probe", "convex_probe_guide", "mama",
    "utero_notex", "utero_tex", "Uterus_Texture_Section.jpg", "utero_cut_notex", "utero_cut_tex", "heart_section",
    "Diffuse.jpg", "heart_full", "lungs_full", "fetus_skeleton", "bebe", "bebe_straight",
};

// Bare names, so AddModels makes six file names of these three.
const char* const MaleBodyModels[] = {"male_body_skin", "male_body_muscles", "male_body_bones_organs"};

// Weeks of the fetal models, and the groups of weeks that share one texture.
enum { FIRST_WEEK = 4, LAST_WEEK = 40 };
// Both ends belong to the group.
struct WeekGroup {
    int first, last;
};
// Ascending and without overlap, because AddFetalModels walks the table once beside the weeks. A
// group out of order would never match, and the groups after it would be lost too. Weeks 32 and 33
// are in no group and get no texture name.
const WeekGroup FetusTextureGroups[] = {
    {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 13}, {14, 15},
    {16, 17}, {18, 20}, {21, 25}, {26, 27}, {28, 30}, {31, 31}, {34, 36}, {37, 39}, {40, 40},
};

// These strings go into the file names as they stand, so a corrected spelling would name a
// different file and leave the old one in place.
const char* const BodyParts[] = {
    "Bladder", "Body", "Bronchi", "Colon", "Cremaster", "Diaphragm", "Esophagus_Head", "Esophagus_Torso",
    "External_Genetalia", "Eye_Iris_Left", "Eye_Iris_Right", "Gallbladder", "Heart", "Internal_Genetalia_Left",
    "Internal_Genetalia_Right", "Kidney_Left", "Kidney_Right", "Liver", "Lung_Left", "Lung_Right",
    "Muscles_Abdomen_External", "Muscles_Calf_Left", "Muscles_Calf_Right", "Muscles_Craniofacial", "Muscles_Floor",
    "Muscles_Forearm_Left", "Muscles_Forearm_Right", "Muscles_Hip_Back_Left", "Muscles_Hip_Back_Right",
    "Muscles_Hip_Front_Left", "Muscles_Hip_Front_Right", "Muscles_Neck_External", "Muscles_Shin_Foot_Left",
    "Muscles_Shin_Foot_Right", "Muscles_UpperArm_Left", "Muscles_UpperArm_Right", "Muscles_UpperLimb", "Pancreas",
    "Pharynx", "Prostate_Uretra", "Skeleton_Arm_Left", "Skeleton_Arm_Right", "Skeleton_Foot_Left",
    "Skeleton_Foot_Right", "Skeleton_Hand_Left", "Skeleton_Hand_Right", "Skeleton_Leg_Left", "Skeleton_Leg_Right",
    "Skeleton_Pelvis", "Skeleton_Rib_Cage", "Skeleton_Skull", "Skeleton_Spine", "Small_Inestines", "Spleen",
    "Stomach", "Teeth_Bottom", "Teeth_Top", "Trachea", "Urinary_Ureter_Left", "Urinary_Ureter_Right",
};

// Shared by the fetal textures and the body parts.
const char TextureTail[] = "_Diffuse_2K.jpg";

// N is deduced from the array, so a table can grow without a separate count.
template <size_t N>
void AddModels(std::vector<std::string>& out, const char* const (&models)[N])
{
    for (const char* m : models) {
        std::string name = m;
        // "mama" becomes "mama.obj" and "mama.mtl"; "Diffuse.jpg" has a dot and is added
        // unchanged.
        if (name.find('.') != std::string::npos) {
            out.push_back(name);
        } else {
            out.push_back(name + ".obj");
            out.push_back(name + ".mtl");
        }
    }
}

// Gives two model files for each of the 37 weeks and one texture for each of the 19 groups, 93
// names in all. A texture follows the model files of the first week in its group.
void AddFetalModels(std::vector<std::string>& out)
{
    const WeekGroup* group = FetusTextureGroups;
    const WeekGroup* end = group + sizeof FetusTextureGroups / sizeof FetusTextureGroups[0];
    for (int week = FIRST_WEEK; week <= LAST_WEEK; week++) {
        char model[32];
        snprintf(model, sizeof model, "fetus_week_%02d", week);
        out.push_back(std::string(model) + ".mtl");
        out.push_back(std::string(model) + ".obj");
        // At week 12 the group {12, 13} gives "Fetus_Week_12_13_Diffuse_2K.jpg"; the pointer then
        // moves on, so week 13 adds only its models. The test against end must come first, before
        // the group is read.
        if (group != end && group->first == week) {
            std::string texture = "Fetus_Week";
            for (int w = group->first; w <= group->last; w++) {
                char part[8];
                snprintf(part, sizeof part, "_%02d", w);
                texture += part;
            }
            out.push_back(texture + TextureTail);
            group++;
        }
    }
}

// The parts add up to 42 probe and organ names, 93 fetal, 6 male body and 60 body part names: 201.
// A change to a table changes that total.
std::vector<std::string> MakeNames()
{
    std::vector<std::string> out;
    AddModels(out, ProbeAndOrganModels);
    AddFetalModels(out);
    AddModels(out, MaleBodyModels);
    for (const char* part : BodyParts) out.push_back(std::string(part) + TextureTail);
    return out;
}

}  // namespace

const std::vector<std::string>& obsolete_Names()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid between calls.
    static const std::vector<std::string> names = MakeNames();
    return names;
}

void SetupVARN::RemoveObsoleteFiles(const string& installFolder)
{
    // The result of delfile is not used, so a name that cannot be deleted does not stop the rest.
    for (const std::string& name : obsolete_Names()) delfile((installFolder + "\\" + name).c_str());
}
