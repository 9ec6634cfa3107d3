#include "objects/profile.h"

ProfileState Profile;
