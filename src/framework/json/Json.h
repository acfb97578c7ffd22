#pragma once
// The JSON library in one include: nodes, reader and writer.

#include "framework/json/JCollection.h"
#include "framework/json/JPtr.h"
#include "framework/json/JToken.h"
#include "framework/json/JValue.h"
#include "framework/json/JsonException.h"
#include "framework/json/JsonReader.h"
#include "framework/json/JsonWriter.h"
