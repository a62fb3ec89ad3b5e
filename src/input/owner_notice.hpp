#pragma once
// The owner's notice of the start-up banner and of the report banner: one
// line, written inside the record templates (so it holds no apostrophe).

#define OWNER_NOTICE "Copyright (c) Brevantis Microwave Software. All rights reserved."
