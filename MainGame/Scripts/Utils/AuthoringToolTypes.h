#pragma once

// Registers the content-authoring components (model preparation, thumbnails, the voxel test
// pipeline) with the template registry, so that editing scenes can name them. Safe to call more
// than once.
class AuthoringToolTypes {
public:
    static void Register();
};
